@parameter float g_Alpha 0.5
@parameter texture g_T
@vertex v
void main() {}
@fragment f
void main() {}
@technique t
@pass 3 v f addalpha
