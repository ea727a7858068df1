// The null backend of the platform layer.
