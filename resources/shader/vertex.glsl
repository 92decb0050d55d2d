// Shared by every award: passes the eye-space normal and position, the
// mesh's texture coordinates and the untouched model-space position.
varying vec3 N;
varying vec3 v;
varying vec2 vTexture;
varying vec3 vVertex;

void main(void)
{
    vVertex = gl_Vertex.xyz;
    v = vec3(gl_ModelViewMatrix * gl_Vertex);
    N = normalize(gl_NormalMatrix * gl_Normal);
    vTexture = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
