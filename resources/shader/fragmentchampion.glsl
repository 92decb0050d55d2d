// Champions league: the whole cup is body, silver under the cube map.
uniform samplerCube uCubeMap;
uniform vec3 uCenter;
uniform int uFilter;
uniform float uTime;

varying vec3 N;
varying vec3 v;
varying vec2 vTexture;
varying vec3 vVertex;

@LIGHTING@

@FILTERS@

void main(void)
{
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec3 E = normalize(-v);
    vec3 R = normalize(-reflect(L, N));
    vec4 Env = textureCube(uCubeMap, R);
    gl_FragColor = applyFilter(Env * materialLight(L, R, E));
}
