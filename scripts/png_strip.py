#!/usr/bin/env python3
"""Joins PNG frames side by side into one strip, each shrunk by a whole factor, so an
animation rendered by a script's screenshot lines can be looked at in one picture.

    scripts/png_strip.py OUT.png [--shrink N] FRAME.png ...

Only the standard library: 8-bit RGB or RGBA PNGs as the game writes them."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f'{path}: only 8-bit RGB or RGBA PNGs without interlacing')
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = prior[x]
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = prior[x - channels] if x >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line[i:i + 3]) for i in range(0, stride, channels))
        rows[-1] = b''.join(rows[-1])
        prior = line
    return width, height, rows


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, args, shrink = argv[1], argv[2:], 2
    if args[0] == '--shrink':
        shrink, args = int(args[1]), args[2:]
    frames = [read_png(path) for path in args]
    height = min(h for _, h, _ in frames) // shrink
    gap = 8
    lines = []
    for y in range(height):
        line = bytearray()
        for i, (w, _, rows) in enumerate(frames):
            row = rows[y * shrink]
            line += b''.join(row[x * 3:x * 3 + 3] for x in range(0, w, shrink))
            if i + 1 < len(frames):
                line += b'\xff\xff\xff' * gap
        lines.append(b'\x00' + bytes(line))
    width = (len(lines[0]) - 1) // 3

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(out, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(b''.join(lines), 9)))
        f.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    main(sys.argv)
