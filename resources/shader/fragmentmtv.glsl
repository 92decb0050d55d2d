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
            vec4 Iamb = gl_FrontMaterial.ambient;
            vec4 Idiff = clamp(gl_FrontMaterial.diffuse * max(dot(N, L), 0.0), 0.0, 1.0);
            // x^0 is taken as 1 also at x = 0, where GLSL leaves pow undefined.
            float specularPower = 0.3 * gl_FrontMaterial.shininess;
            float specularFactor = specularPower > 0.0 ? pow(max(dot(R, E), 0.0), specularPower) : 1.0;
            vec4 Ispec = clamp(gl_FrontMaterial.specular * specularFactor, 0.0, 1.0);
            gl_FragColor = Iamb + Idiff + Ispec;
            return;
        }
        float Iamb = 0.2;
        float Idiff = clamp(0.8 * max(dot(N, L), 0.0), 0.0, 1.0);
        float Ispec = clamp(0.7 * pow(max(dot(R, E), 0.0), 50.0), 0.0, 1.0);
        float F = Iamb + Idiff + Ispec;
        gl_FragColor = texture2D(uTexture, vec2(tanXY / pi, z / base)) * F;
        return;
    }
    vec4 Env = textureCube(uCubeMap, R);
    vec4 Iamb = gl_FrontMaterial.ambient;
    vec4 Idiff = clamp(gl_FrontMaterial.diffuse * max(dot(N, L), 0.0), 0.0, 1.0);
    // x^0 is taken as 1 also at x = 0, where GLSL leaves pow undefined.
    float specularPower = 0.3 * gl_FrontMaterial.shininess;
    float specularFactor = specularPower > 0.0 ? pow(max(dot(R, E), 0.0), specularPower) : 1.0;
    vec4 Ispec = clamp(gl_FrontMaterial.specular * specularFactor, 0.0, 1.0);
    gl_FragColor = applyFilter(Env * (Iamb + Idiff + Ispec));
}
