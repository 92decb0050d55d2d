// The colour filters, shared by every award's fragment program. The build
// puts in @HDR_TYPE@ (the channels the HDR mapping works on) and
// @VORTEX_CLOCK@ (milliseconds to vortex-street time).

vec4 hdrColour(vec4 col)
{
    return col;
}

vec4 hdrColour(vec3 col)
{
    return vec4(col, 1.0);
}

vec4 LDRtoHDR(@HDR_TYPE@ col)
{
    const float w2 = 0.0225;
    col = clamp(pow(col, @HDR_TYPE@(2.2)), 0.0, 0.99);
    col = (w2 - col * col + 2.0 * col - 1.0) / (2.0 * (col - 1.0));
    col = 1.0 - 2.0 * col;
    col = col - w2;
    return hdrColour(col);
}

// Mesa's software renderer runs both sides of every branch, even one on a
// uniform, with the unchosen lanes masked off, and a masked loop ends after one
// turn; unrolled, the loops of the filters not chosen would cost every turn.
// A count the compiler cannot know keeps them loops: the frame clock never
// runs backwards, so the count is always the one given. The thirty vortices
// keep a fixed count: they sit inside the advection loop, and unrolled they
// make the chosen vortex faster.
int turns(int count)
{
    return uTime >= 0.0 ? count : 0;
}

float rand(vec2 n)
{
    return fract(cos(dot(n, vec2(12.9898, 4.1414))) * 43758.5453);
}

float noise(vec2 n)
{
    const vec2 d = vec2(0.0, 1.0);
    vec2 b = floor(n);
    vec2 f = smoothstep(vec2(0.0), vec2(1.0), fract(n));
    return mix(mix(rand(b), rand(b + d.yx), f.x), mix(rand(b + d.xy), rand(b + d.yy), f.x), f.y);
}

float fbm(vec2 n)
{
    float total = 0.0;
    float amplitude = 1.0;
    for (int i = 0; i < turns(4); i++) {
        total += noise(n) * amplitude;
        n += n;
        amplitude *= 0.5;
    }
    return total;
}

vec4 fire()
{
    const vec3 c1 = vec3(0.5, 0.0, 0.1);
    const vec3 c2 = vec3(0.9, 0.0, 0.0);
    const vec3 c3 = vec3(0.2, 0.0, 0.0);
    const vec3 c4 = vec3(1.0, 0.9, 0.0);
    const vec3 c5 = vec3(0.1);
    const vec3 c6 = vec3(0.9);
    const vec2 speed = vec2(0.7, 0.4);
    const float shift = 1.6;
    const float alpha = 1.0;
    float iTime = 1.0e-3 * uTime;
    vec2 p = 8.0 * vTexture;
    float q = fbm(p - 0.1 * iTime);
    vec2 r = vec2(fbm(p + q + speed.x * iTime - p.x - p.y), fbm(p + q - speed.y * iTime));
    vec3 c = mix(c1, c2, fbm(p + r)) + mix(c3, c4, r.x) - mix(c5, c6, r.y);
    return vec4(c * cos(shift * vTexture.y), alpha);
}

const vec4 cHashA4 = vec4(0.0, 1.0, 57.0, 58.0);
const float cHashM = 43758.54;

vec4 Hashv4f(float p)
{
    return fract(sin(p + cHashA4) * cHashM);
}

float Noisefv2(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    vec4 t = Hashv4f(dot(i, vec2(1.0, 57.0)));
    return mix(mix(t.x, t.y, f.x), mix(t.z, t.w, f.x), f.y);
}

float Fbm2(vec2 p)
{
    float s = 0.0;
    float a = 1.0;
    for (int i = 0; i < turns(6); i++) {
        s += a * Noisefv2(p);
        a *= 0.5;
        p *= 2.0;
    }
    return s;
}

float tCur;

vec2 VortF(vec2 q, vec2 c)
{
    vec2 d = q - c;
    return 0.25 * vec2(d.y, -d.x) / (dot(d, d) + 0.05);
}

vec2 FlowField(vec2 q)
{
    float dir = 1.0;
    vec2 c = vec2(mod(tCur, 10.0) - 20.0, 0.6);
    vec2 vr = vec2(0.0);
    for (int k = 0; k < 30; k++) {
        vr += dir * VortF(4.0 * q, c);
        c = vec2(c.x + 1.0, -c.y);
        dir = -dir;
    }
    return vr;
}

vec4 vortex()
{
    tCur = @VORTEX_CLOCK@ * uTime;
    vec2 p = vTexture;
    for (int i = 0; i < turns(10); i++)
        p -= 0.03 * FlowField(p);
    return vec4(Fbm2(5.0 * p + vec2(-0.1 * tCur, 0.0)) * vec3(0.5, 0.5, 1.0), 1.0);
}

// Filter index 0..4 as chosen; every other index shows the fire.
vec4 applyFilter(vec4 lit)
{
    if (uFilter == 0)
        return lit;
    if (uFilter == 1)
        return LDRtoHDR(@HDR_TYPE@(lit));
    if (uFilter == 2)
        return vVertex.x > uCenter.x ? LDRtoHDR(@HDR_TYPE@(lit)) : lit;
    if (uFilter == 3) {
        float time = 3.0e-4 * uTime;
        float x = vVertex.x;
        float y = vVertex.y;
        vec2 d1 = vVertex.xy + 0.5 * sin(0.2 * time);
        float dv1 = sin(10.0 * x + time)
                + sin(10.0 * (x * sin(0.5 * time) + y * cos(0.5 * time)) + time)
                + sin(sqrt(100.0 * dot(d1, d1)) + time);
        float f1 = sin(3.0 * dv1);
        return f1 > 0.0 ? LDRtoHDR(@HDR_TYPE@(lit)) : lit;
    }
    if (uFilter == 4)
        return vortex() * lit;
    return fire() * lit;
}
