#!/usr/bin/env python3
"""Draws every picture of the program as SVG into assets/.

The small pictures (axis titles, arrows, parameter symbols) are text and simple shapes. The splash
picture and the nine slideshow frames are renders of one small model of underground workings:
box-shaped drifts on three levels, two shafts, a spiral decline and an irregular stope under a
gridded ground surface. The model is projected in perspective, shaded with one light and painted
back to front, so the output is plain polygons that any SVG viewer shows the same way.

Run it from anywhere: python3 tools/draw_assets.py. It needs only the standard library and always
writes the same files, so the committed SVGs can be checked against it.
"""

import math
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"

FONT = "Arial"


def write(name, width, height, body):
    svg = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}" '
        f'preserveAspectRatio="none">\n{body}</svg>\n'
    )
    (ASSETS / name).write_text(svg, encoding="utf-8")


def text(x, y, content, size, anchor="start", style="normal", weight="normal"):
    return (
        f'<text x="{x:g}" y="{y:g}" font-family="{FONT}" font-size="{size:g}" '
        f'font-style="{style}" font-weight="{weight}" text-anchor="{anchor}" '
        f'fill="#000000">{content}</text>\n'
    )


# Advance widths of the glyphs we set, in em, as Arial (and Liberation Sans) give them. They place a
# subscript right after its letter, since SVG Tiny has no baseline shift.
ADVANCE = {
    "σ": 0.62, "ψ": 0.71, "φ": 0.66, "q": 0.556, "C": 0.722, "T": 0.611,
    "1": 0.556, "3": 0.556, "0": 0.556, "o": 0.556, "c": 0.5,
    " ": 0.278, "(": 0.333, ")": 0.333, "M": 0.833, "P": 0.667, "a": 0.556,
}


def advance(chars, size):
    return sum(ADVANCE[c] for c in chars) * size


def subscripted(x, baseline, letter, sub, size, sub_size, style="normal", rest=""):
    """A letter with a subscript, then an optional plain tail, starting at x."""
    parts = [text(x, baseline, letter, size, style=style)]
    x += advance(letter, size)
    parts.append(text(x, baseline + size * 0.22, sub, sub_size))
    x += advance(sub, sub_size)
    if rest:
        # leading spaces would be dropped by SVG's white-space rules: skip them by position
        stripped = rest.lstrip(" ")
        x += advance(rest[:len(rest) - len(stripped)], size)
        parts.append(text(x, baseline, stripped, size))
    return "".join(parts)


def axis_title_line(sub):
    """'σ<sub> (MPa)' laid out from x = 0 on baseline 0; returns the SVG and its width."""
    size, sub_size = 14, 10
    width = advance("σ", size) + advance(sub, sub_size) + advance(" (MPa)", size)
    return subscripted(0, 0, "σ", sub, size, sub_size, rest=" (MPa)"), width


def draw_axis_titles():
    body, width = axis_title_line("1")
    # 28 x 71 px, read from bottom to top: the line runs up the middle of the picture.
    write("sigma1_title.svg", 28, 71,
          f'<g transform="translate(18.5,{(71 + width) / 2:.2f}) rotate(-90)">\n{body}</g>\n')
    body, width = axis_title_line("3")
    write("sigma3_title.svg", 71, 28,
          f'<g transform="translate({(71 - width) / 2:.2f},18.5)">\n{body}</g>\n')


def draw_arrows():
    # 17 x 25 px: a solid head and a short shaft, centred.
    head = "2,12.5 9,5.5 9,10.5 15,10.5 15,14.5 9,14.5 9,19.5"
    write("arrow_left.svg", 17, 25, f'<polygon points="{head}" fill="#000000"/>\n')
    write("arrow_right.svg", 17, 25,
          f'<g transform="translate(17,0) scale(-1,1)">\n'
          f'<polygon points="{head}" fill="#000000"/>\n</g>\n')


def draw_symbols():
    size, sub_size, baseline = 15, 10, 13.5

    def single(letter, style="normal"):
        return text(10, baseline, letter, size, anchor="middle", style=style)

    def pair(letter, sub):
        width = advance(letter, size) + advance(sub, sub_size)
        return subscripted((20 - width) / 2, baseline, letter, sub, size, sub_size)

    symbols = {
        "symbol_sigma_c.svg": pair("σ", "c"),
        "symbol_psi.svg": single("ψ"),
        "symbol_q.svg": single("q"),
        "symbol_c_o.svg": pair("C", "o"),
        "symbol_phi.svg": single("φ"),
        "symbol_t_0.svg": pair("T", "0"),
    }
    for name, body in symbols.items():
        write(name, 20, 19, body)


# ---------------------------------------------------------------------------------------------
# The mine model and its renderer

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1 / length)


ROCK = (178, 176, 170)      # drifts and crosscuts
SHAFT = (96, 140, 206)
DECLINE = (128, 186, 96)
ORE = (222, 116, 52)
HEADFRAME = (205, 60, 50)
GROUND = (190, 205, 170)


class Face:
    """A flat polygon of a solid; `inside` is a point within the solid, so the face knows which
    way is out whatever order its corners come in."""

    def __init__(self, points, colour, inside=None, opacity=1.0, outline=None):
        self.points = points
        self.colour = colour
        self.inside = inside
        self.opacity = opacity
        self.outline = outline


def tunnel(p, q, width, height, colour):
    """A box-shaped opening (drift, shaft, ramp segment or steel member) from centre p to q."""
    d = sub(q, p)
    if d[0] == 0 and d[1] == 0:
        side, lift = (width / 2, 0.0, 0.0), (0.0, height / 2, 0.0)
    else:
        side = scale(unit(cross(d, (0, 0, 1))), width / 2)
        lift = scale(unit(cross(side, d)), height / 2)
    rings = [[add(end, add(scale(side, sx), scale(lift, sy)))
              for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))] for end in (p, q)]
    s, e = rings
    quads = [s, e] + [[s[i], s[(i + 1) % 4], e[(i + 1) % 4], e[i]] for i in range(4)]
    middle = scale(add(p, q), 0.5)
    return [Face(quad, colour, inside=middle) for quad in quads]


def noise(u, v, seed):
    """Smooth, repeatable bumps for the stope's walls."""
    return (0.16 * math.sin(3 * u + 1.3 * seed) * math.cos(2 * v + seed)
            + 0.10 * math.sin(5 * u + 2 * v + 0.7 * seed)
            + 0.07 * math.cos(7 * v - 3 * u + seed))


def stope(centre, radii, strike_deg, seed, colour, rings=14, segments=24):
    a, b, c = radii
    strike = math.radians(strike_deg)
    cs, sn = math.cos(strike), math.sin(strike)

    def point(i, j):
        theta = math.pi * i / rings
        phi = 2 * math.pi * j / segments
        r = 1 + 1.5 * noise(theta, phi, seed)
        # flatter top and bottom where the stope meets its levels
        z = c * math.cos(theta) * r
        z = math.copysign(min(abs(z), c * 0.8), z)
        x = a * math.sin(theta) * math.cos(phi) * r
        y = b * math.sin(theta) * math.sin(phi) * r
        return (centre[0] + x * cs - y * sn, centre[1] + x * sn + y * cs, centre[2] + z)

    grid = [[point(i, j) for j in range(segments)] for i in range(rings + 1)]
    faces = []
    for i in range(rings):
        for j in range(segments):
            k = (j + 1) % segments
            quad = [grid[i][j], grid[i + 1][j], grid[i + 1][k], grid[i][k]]
            faces.append(Face(quad, colour, inside=centre))
    return faces


def mine_model():
    faces = []
    main_shaft = (-85.0, -45.0)
    vent_shaft = (95.0, 70.0)
    levels = (-80.0, -145.0, -210.0)
    faces += tunnel((*main_shaft, -250), (*main_shaft, 6), 11, 11, SHAFT)
    faces += tunnel((*vent_shaft, -215), (*vent_shaft, 3), 8, 8, SHAFT)
    # headframe over the main shaft
    faces += tunnel((main_shaft[0] - 5, main_shaft[1], 6), (main_shaft[0] - 5, main_shaft[1], 34),
                    3, 3, HEADFRAME)
    faces += tunnel((main_shaft[0] + 5, main_shaft[1], 6), (main_shaft[0] + 5, main_shaft[1], 34),
                    3, 3, HEADFRAME)
    faces += tunnel((main_shaft[0] - 7, main_shaft[1], 35), (main_shaft[0] + 7, main_shaft[1], 35),
                    4, 4, HEADFRAME)
    for n, z in enumerate(levels):
        shaft_station = (main_shaft[0] + 4, main_shaft[1], z)
        bend = (-10.0 + 8 * n, -45.0, z)
        ore_drive_start = (-5.0 + 8 * n, 5.0, z)
        ore_drive_end = (85.0 - 6 * n, 55.0, z)
        faces += tunnel(shaft_station, bend, 8, 8, ROCK)
        faces += tunnel(bend, ore_drive_start, 8, 8, ROCK)
        faces += tunnel(ore_drive_start, ore_drive_end, 8, 8, ROCK)
        if z >= -210:
            faces += tunnel(ore_drive_end, (vent_shaft[0] - 3, vent_shaft[1], z), 7, 7, ROCK)
        # short crosscuts into the ore
        for t in (0.3, 0.55, 0.8):
            base = add(ore_drive_start, scale(sub(ore_drive_end, ore_drive_start), t))
            faces += tunnel(base, add(base, (-12, 20, 0)), 6, 6, ROCK)
    # spiral decline from a portal to the lowest level
    centre, radius, turns, steps = (-45.0, 85.0), 32.0, 2.4, 36
    previous = None
    for k in range(steps + 1):
        angle = 2 * math.pi * turns * k / steps
        z = -210.0 * k / steps
        point = (centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle), z)
        if previous is not None:
            faces += tunnel(previous, point, 7, 7, DECLINE)
        previous = point
    faces += tunnel(previous, (-5.0 + 16, 5.0, -210.0), 7, 7, DECLINE)
    faces += stope((30.0, 34.0, -145.0), (40.0, 11.0, 72.0), 30, 1.0, ORE)
    faces += stope((72.0, 52.0, -185.0), (18.0, 8.0, 26.0), 35, 2.5, ORE, rings=10, segments=18)
    # the ground surface: translucent grid cells, painted with the rest so they cover what
    # lies beneath them
    step, extent = 30.0, 180.0
    n = int(2 * extent / step)
    for i in range(n):
        for j in range(n):
            x0, y0 = -extent + i * step, -extent + j * step
            cell = [(x0, y0, 0.0), (x0 + step, y0, 0.0), (x0 + step, y0 + step, 0.0),
                    (x0, y0 + step, 0.0)]
            faces.append(Face(cell, GROUND, opacity=0.28, outline=(235, 240, 225)))
    return faces


class Camera:
    def __init__(self, azimuth_deg, elevation_deg, distance, target, width, height, zoom):
        az, el = math.radians(azimuth_deg), math.radians(elevation_deg)
        self.position = add(target, scale((math.cos(el) * math.cos(az),
                                           math.cos(el) * math.sin(az),
                                           math.sin(el)), distance))
        self.forward = unit(sub(target, self.position))
        self.right = unit(cross(self.forward, (0, 0, 1)))
        self.up = cross(self.right, self.forward)
        self.width, self.height = width, height
        self.focal = zoom * width

    def view(self, p):
        v = sub(p, self.position)
        return (dot(v, self.right), dot(v, self.up), dot(v, self.forward))

    def project(self, p):
        x, y, z = self.view(p)
        return (self.width / 2 + self.focal * x / z, self.height * 0.40 - self.focal * y / z)


BACKGROUND_TOP = (58, 68, 88)
BACKGROUND_BOTTOM = (14, 16, 24)


def newell_normal(pts):
    """The polygon's normal, also for the triangles at the stope's poles, where a quad repeats a
    corner."""
    nx = ny = nz = 0.0
    for a, b in zip(pts, pts[1:] + pts[:1]):
        nx += (a[1] - b[1]) * (a[2] + b[2])
        ny += (a[2] - b[2]) * (a[0] + b[0])
        nz += (a[0] - b[0]) * (a[1] + b[1])
    return (nx, ny, nz)


def shade(face, camera, light):
    pts = face.points
    normal = unit(newell_normal(pts))
    centre = scale(pts[0], 0)
    for p in pts:
        centre = add(centre, scale(p, 1 / len(pts)))
    to_eye = unit(sub(camera.position, centre))
    if face.inside is not None:
        if dot(normal, sub(centre, face.inside)) < 0:
            normal = scale(normal, -1)
        if dot(normal, to_eye) <= 0:
            return None
    elif dot(normal, to_eye) < 0:
        normal = scale(normal, -1)
    diffuse = max(0.0, dot(normal, light))
    half = unit(add(light, to_eye))
    specular = max(0.0, dot(normal, half)) ** 24 * 0.25
    intensity = 0.30 + 0.75 * diffuse
    depth = camera.view(centre)[2]
    fog = min(1.0, max(0.0, (depth - 420) / 420)) * 0.45
    colour = []
    for channel, far in zip(face.colour, BACKGROUND_BOTTOM):
        value = channel * intensity + 255 * specular
        value = value * (1 - fog) + far * fog
        colour.append(max(0, min(255, round(value))))
    return depth, tuple(colour)


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def render(camera, stroke):
    # the light sits up and to the left of the viewer, so it turns with the camera
    light = unit(add(add(scale(camera.right, -0.45), scale(camera.up, 0.75)),
                     scale(camera.forward, -0.5)))
    painted = []
    for face in mine_model():
        shaded = shade(face, camera, light)
        if shaded is not None:
            painted.append((shaded[0], shaded[1], face))
    painted.sort(key=lambda item: -item[0])
    out = [
        '<defs>\n<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
        f'<stop offset="0" stop-color="{hexcolour(BACKGROUND_TOP)}"/>\n'
        f'<stop offset="1" stop-color="{hexcolour(BACKGROUND_BOTTOM)}"/>\n'
        '</linearGradient>\n</defs>\n',
        f'<rect x="0" y="0" width="{camera.width}" height="{camera.height}" fill="url(#sky)"/>\n',
    ]
    for _, colour, face in painted:
        points = " ".join("%.1f,%.1f" % camera.project(p) for p in face.points)
        if face.opacity < 1:
            out.append(f'<polygon points="{points}" fill="{hexcolour(colour)}" '
                       f'fill-opacity="{face.opacity}" stroke="{hexcolour(face.outline)}" '
                       f'stroke-opacity="0.55" stroke-width="{stroke:g}"/>\n')
        else:
            out.append(f'<polygon points="{points}" fill="{hexcolour(colour)}" '
                       f'stroke="{hexcolour(colour)}" stroke-width="{stroke * 0.8:g}" '
                       f'stroke-linejoin="round"/>\n')
    return "".join(out)


TARGET = (0.0, 15.0, -115.0)


def draw_splash():
    width, height = 991, 639
    camera = Camera(-58, 27, 560, TARGET, width, height, 1.0)
    write("mine_render.svg", width, height, render(camera, 1.0))


def draw_slides():
    width, height = 200, 133
    for k in range(9):
        camera = Camera(-58 + 40 * k, 27, 560, TARGET, width, height, 1.0)
        write(f"slide_{k}.svg", width, height, render(camera, 0.35))


def main():
    ASSETS.mkdir(exist_ok=True)
    draw_axis_titles()
    draw_arrows()
    draw_symbols()
    draw_splash()
    draw_slides()


if __name__ == "__main__":
    main()
