// Light terms shared by every award's fragment program: L, E and R are the
// light, eye and mirrored light vectors, N the interpolated normal.

vec4 materialDiffuse(vec3 L)
{
    return clamp(gl_FrontMaterial.diffuse * max(dot(N, L), 0.0), 0.0, 1.0);
}

vec4 materialSpecular(vec3 R, vec3 E)
{
    // x^0 is taken as 1 also at x = 0, where GLSL leaves pow undefined.
    float power = 0.3 * gl_FrontMaterial.shininess;
    float factor = power > 0.0 ? pow(max(dot(R, E), 0.0), power) : 1.0;
    return clamp(gl_FrontMaterial.specular * factor, 0.0, 1.0);
}

// The award's material: ambient, diffuse and specular, the sum not clamped.
vec4 materialLight(vec3 L, vec3 R, vec3 E)
{
    return gl_FrontMaterial.ambient + materialDiffuse(L) + materialSpecular(R, E);
}

float fixedDiffuse(vec3 L)
{
    return clamp(0.8 * max(dot(N, L), 0.0), 0.0, 1.0);
}

// The fixed light of the textured plinths.
float fixedLight(vec3 L, vec3 R, vec3 E)
{
    return 0.2 + fixedDiffuse(L) + clamp(0.7 * pow(max(dot(R, E), 0.0), 50.0), 0.0, 1.0);
}
