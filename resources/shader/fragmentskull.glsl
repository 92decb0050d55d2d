// Skull: bone texture all over, no environment; the filter takes the textured colour.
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
    float a = pi + atan(vVertex.y, vVertex.x);
    float t = 0.5 * atan(vVertex.z, length(vVertex.xy)) / pi;
    vec4 T = texture2D(uTexture, vec2(0.5 * a / pi, t));
    gl_FragColor = applyFilter(materialLight(L, R, E) * T);
}
