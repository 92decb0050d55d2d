// Grammy: textured base below 41.0, wrapped twice around the model.
uniform samplerCube uCubeMap;
uniform sampler2D uTexture;
uniform vec3 uCenter;
uniform int uFilter;
uniform float uTime;

varying vec3 N;
varying vec3 v;
varying vec2 vTexture;
varying vec3 vVertex;

@LIGHTING@

@FILTERS@

const float pi = 3.1415926;
const float base = 41.0;

void main(void)
{
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec3 E = normalize(-v);
    vec3 R = normalize(-reflect(L, N));
    vec4 Env = textureCube(uCubeMap, R);
    float z = vVertex.z;
    if (z < base) {
        float a = pi + atan(vVertex.y, vVertex.x);
        vec4 T = texture2D(uTexture, vec2(a / pi, z / base));
        gl_FragColor = T * Env * (0.5 + fixedDiffuse(L));
        return;
    }
    gl_FragColor = applyFilter(Env * materialLight(L, R, E));
}
