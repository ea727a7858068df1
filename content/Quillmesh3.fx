# Quillmesh3.fx: the shaders of Velmora 3D.
#
# The file's format is described in src/platform/graphics_effect_file.h; every program is GLSL
# 3.30 after the device's prologue (src/platform/sdl/gl_convention.h), which gives it
# vm_ClipFromD3D, vm_ClipFromScreen, vm_Fog and vm_FogFade.
#
# Names used below: T the texture's colour (opaque white when no texture is set), V the vertex
# colour, C g_Color, A g_Alpha. Mesh passes (tech01) fog their colour toward the device's fog
# colour (added light fades instead). Texels whose alpha is 0 (the colour key's transparent
# black) are discarded by the textured mesh passes, so they write no depth.
#
# Screen quads (tech03) show a picture P: the texture with the vertex colour laid over it as far
# as the colour's alpha says (P = mix(T, V, V.a)); a colour of alpha 0 shows the texture
# unchanged, and raising the alpha fades the picture into the colour.
#
#   tech01 pass  0  T                       alpha      texture alone, or nothing at all
#          pass  1  T at uv + (g_StartU, g_StartV)      alpha   scrolling water
#          pass  4  T × V × g_Count          add        a glow that breathes with g_Count
#          pass  5  T × V, alpha × mask red  alpha      cut out by g_MaskTexture
#          pass  7  T of an atlas cell × V   alpha      uv × g_Scale + (g_StartU, g_StartV)
#          pass  8  T × V                    alpha
#          pass 10  T × V × C                alpha
#          pass 12  C                        alpha
#          pass 13  T × V × A                add
#          pass 14  T × V × C, alpha T.a × A addalpha
#          pass 15  V × C                    alpha
#          pass 16  T × C                    alpha
#          pass 17  V                        alpha
#   tech03 pass  0  P, alpha T.a × A         alpha      the texture's own alpha
#          pass  1  P × A                    add
#          pass  2  V                        alpha      a plain colour, no texture
#          pass  3  P, alpha T.a × A         addalpha
#          pass  8  T × V                    alpha      the colour tints the picture
#          pass  9  P                        alpha      the plain picture
#          pass 10  mean of T over the pixel opaque    a region of the scene into the sun map
#          pass 11  mean of all texels of T  opaque     the sun map into one pixel
#          pass 12  P, alpha T.a × A × I     addalpha   I: the brightness of g_SunTexture
#          pass 13  P, alpha A × mask red    alpha      cut out by g_MaskTexture

@parameter mat4 g_mWorld
@parameter mat4 g_mWorldViewProjection
@parameter texture g_MeshTexture
@parameter texture g_SunTexture
@parameter texture g_RenderTexture
@parameter texture g_MaskTexture
@parameter float g_Alpha 1
@parameter vec4 g_Color 1 1 1 1
@parameter float g_Scale 1
@parameter float g_StartU 0
@parameter float g_StartV 0
@parameter vec2 g_Fog 1 0
@parameter float g_Count 0

@vertex mesh
in vec3 a_position;
in vec4 a_colour;
in vec2 a_texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
out float v_fog;
void main() {
    vec4 clip = vec4(a_position, 1.0) * g_mWorldViewProjection;
    gl_Position = vm_ClipFromD3D(clip);
    v_colour = a_colour;
    v_texcoord = a_texcoord;
    // Linear fog over the distance along the view: 1 before the start, 0 beyond the end.
    v_fog = g_Fog.x + g_Fog.y * clip.w;
}

@vertex mesh_scroll
in vec3 a_position;
in vec4 a_colour;
in vec2 a_texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
out float v_fog;
void main() {
    vec4 clip = vec4(a_position, 1.0) * g_mWorldViewProjection;
    gl_Position = vm_ClipFromD3D(clip);
    v_colour = a_colour;
    v_texcoord = a_texcoord + vec2(g_StartU, g_StartV);
    v_fog = g_Fog.x + g_Fog.y * clip.w;
}

@vertex mesh_atlas
in vec3 a_position;
in vec4 a_colour;
in vec2 a_texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
out float v_fog;
void main() {
    vec4 clip = vec4(a_position, 1.0) * g_mWorldViewProjection;
    gl_Position = vm_ClipFromD3D(clip);
    v_colour = a_colour;
    v_texcoord = a_texcoord * g_Scale + vec2(g_StartU, g_StartV);
    v_fog = g_Fog.x + g_Fog.y * clip.w;
}

@vertex screen
in vec4 a_position;
in vec4 a_colour;
in vec2 a_texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
    gl_Position = vm_ClipFromScreen(a_position);
    v_colour = a_colour;
    v_texcoord = a_texcoord;
}

@fragment mesh_texture
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    o_colour = vec4(vm_Fog(t.rgb, v_fog), t.a * g_Alpha);
}

@fragment mesh_texture_vertex
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    o_colour = vec4(vm_Fog(t.rgb * v_colour.rgb, v_fog), t.a * g_Alpha);
}

@fragment mesh_texture_vertex_colour
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    o_colour = vec4(vm_Fog(t.rgb * v_colour.rgb * g_Color.rgb, v_fog), t.a * g_Alpha);
}

@fragment mesh_texture_colour
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    o_colour = vec4(vm_Fog(t.rgb * g_Color.rgb, v_fog), t.a * g_Alpha);
}

@fragment mesh_colour
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    o_colour = vec4(vm_Fog(g_Color.rgb, v_fog), g_Alpha);
}

@fragment mesh_vertex
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    o_colour = vec4(vm_Fog(v_colour.rgb, v_fog), g_Alpha);
}

@fragment mesh_vertex_colour
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    o_colour = vec4(vm_Fog(v_colour.rgb * g_Color.rgb, v_fog), g_Alpha);
}

@fragment mesh_masked
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    float mask = texture(g_MaskTexture, v_texcoord).r;
    o_colour = vec4(vm_Fog(t.rgb * v_colour.rgb, v_fog), t.a * g_Alpha * mask);
}

@fragment mesh_pulse
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(t.rgb * v_colour.rgb * g_Count * vm_FogFade(v_fog), 1.0);
}

@fragment mesh_add
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(t.rgb * v_colour.rgb * g_Alpha * vm_FogFade(v_fog), 1.0);
}

@fragment mesh_addalpha
in vec4 v_colour;
in vec2 v_texcoord;
in float v_fog;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    if (t.a <= 0.0) discard;
    o_colour = vec4(t.rgb * v_colour.rgb * g_Color.rgb * vm_FogFade(v_fog), t.a * g_Alpha);
}

@fragment screen_texture_alpha
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(mix(t.rgb, v_colour.rgb, v_colour.a), t.a * g_Alpha);
}

@fragment screen_add
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(mix(t.rgb, v_colour.rgb, v_colour.a) * g_Alpha, 1.0);
}

@fragment screen_colour
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    o_colour = vec4(v_colour.rgb, g_Alpha);
}

@fragment screen_tint
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(t.rgb * v_colour.rgb, t.a * g_Alpha);
}

@fragment screen_picture
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    o_colour = vec4(mix(t.rgb, v_colour.rgb, v_colour.a), g_Alpha);
}

@fragment screen_intensity
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    float intensity = dot(texture(g_SunTexture, vec2(0.5, 0.5)).rgb, vec3(0.299, 0.587, 0.114));
    o_colour = vec4(mix(t.rgb, v_colour.rgb, v_colour.a), t.a * g_Alpha * intensity);
}

@fragment screen_masked
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    vec4 t = texture(g_MeshTexture, v_texcoord);
    float mask = texture(g_MaskTexture, v_texcoord).r;
    o_colour = vec4(mix(t.rgb, v_colour.rgb, v_colour.a), g_Alpha * mask);
}

@fragment sun_reduce
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    // 4 × 4 texels of the scene spread over the part of it this pixel of the sun map covers,
    // each taken whole (no filtering across the region's edge, no wrapping round the scene).
    ivec2 size = textureSize(g_MeshTexture, 0);
    vec2 dx = dFdx(v_texcoord);
    vec2 dy = dFdy(v_texcoord);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            vec2 at = v_texcoord + ((float(j) + 0.5) / 4.0 - 0.5) * dx + ((float(i) + 0.5) / 4.0 - 0.5) * dy;
            ivec2 texel = clamp(ivec2(floor(at * vec2(size))), ivec2(0, 0), size - ivec2(1, 1));
            sum += texelFetch(g_MeshTexture, texel, 0).rgb;
        }
    }
    o_colour = vec4(sum / 16.0, 1.0);
}

@fragment sun_accumulate
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    // Each of the pass's points writes the mean of every texel of the sun map, summed here in
    // floating point: adding 256 parts into an 8-bit pixel would round most of them away.
    ivec2 size = min(textureSize(g_MeshTexture, 0), ivec2(64, 64));
    vec3 sum = vec3(0.0);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) sum += texelFetch(g_MeshTexture, ivec2(x, y), 0).rgb;
    }
    o_colour = vec4(sum / float(size.x * size.y), 1.0);
}

@technique tech01
@pass 0 mesh mesh_texture alpha
@pass 1 mesh_scroll mesh_texture alpha
@pass 4 mesh mesh_pulse add
@pass 5 mesh mesh_masked alpha
@pass 7 mesh_atlas mesh_texture_vertex alpha
@pass 8 mesh mesh_texture_vertex alpha
@pass 10 mesh mesh_texture_vertex_colour alpha
@pass 12 mesh mesh_colour alpha
@pass 13 mesh mesh_add add
@pass 14 mesh mesh_addalpha addalpha
@pass 15 mesh mesh_vertex_colour alpha
@pass 16 mesh mesh_texture_colour alpha
@pass 17 mesh mesh_vertex alpha

@technique tech03
@pass 0 screen screen_texture_alpha alpha
@pass 1 screen screen_add add
@pass 2 screen screen_colour alpha
@pass 3 screen screen_texture_alpha addalpha
@pass 8 screen screen_tint alpha
@pass 9 screen screen_picture alpha
@pass 10 screen sun_reduce opaque
@pass 11 screen sun_accumulate opaque
@pass 12 screen screen_intensity addalpha
@pass 13 screen screen_masked alpha
