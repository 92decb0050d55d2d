// Mtv award: carbon plinth between 2.0 and 54.0 carrying two plain metal plates.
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
const float base = 54.0;
const float plateZ = 10.0;

void main(void)
{
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec3 E = normalize(-v);
    vec3 R = normalize(-reflect(L, N));
    float z = vVertex.z;
    if (z > 2.0 && z < base) {
        float tanXY = pi + atan(vVertex.y, vVertex.x);
        if (z > 2.0 + plateZ && z < base - plateZ && (tanXY < 1.7 || tanXY > 4.33)) {
            gl_FragColor = materialLight(L, R, E);
            return;
        }
        float F = fixedLight(L, R, E);
        gl_FragColor = texture2D(uTexture, vec2(tanXY / pi, z / base)) * F;
        return;
    }
    vec4 Env = textureCube(uCubeMap, R);
    gl_FragColor = applyFilter(Env * materialLight(L, R, E));
}
