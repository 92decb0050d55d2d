// World cup: two steel bands with a green ambient; the material's diffuse and
// specular light both bands and body.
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

void main(void)
{
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec3 E = normalize(-v);
    vec3 R = normalize(-reflect(L, N));
    vec4 Env = textureCube(uCubeMap, R);
    // The bands keep the material's diffuse and specular light under a green ambient.
    vec4 Idiff = materialDiffuse(L);
    vec4 Ispec = materialSpecular(R, E);
    float z = vVertex.z;
    if ((z > 6.0 && z < 14.0) || (z > 33.0 && z < 38.0)) {
        float a = pi + atan(vVertex.y, vVertex.x);
        vec4 T = texture2D(uTexture, vec2(3.0 * a / pi, 3.0 * z / 50.0));
        gl_FragColor = T * Env * (vec4(0.0, 0.2, 0.0, 1.0) + Idiff + Ispec);
        return;
    }
    gl_FragColor = applyFilter(Env * (gl_FrontMaterial.ambient + Idiff + Ispec));
}
