// Golden globe: textured foot below 2.2, lit without a specular term.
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
const float base = 2.2;

void main(void)
{
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec3 E = normalize(-v);
    vec3 R = normalize(-reflect(L, N));
    vec4 Env = textureCube(uCubeMap, R);
    float z = vVertex.z;
    if (z < base) {
        float a = pi + atan(vVertex.y, vVertex.x);
        vec4 T = texture2D(uTexture, vec2(0.5 * a / pi, 0.5 * 0.6 * z / base));
        gl_FragColor = T * Env * (0.2 + fixedDiffuse(L));
        return;
    }
    gl_FragColor = applyFilter(Env * materialLight(L, R, E));
}
