#!/usr/bin/env python3
"""Build hostile picture files and time `vexlane-cli convert` on each.

usage: fuzz/hostile_inputs.py [--cli PATH] [--keep DIR] [--timeout S] [--mem-limit-mb M] [--only NAME ...]

Every input is made here, from nothing but the standard library, into a temporary folder (or DIR with
--keep): decompression bombs (a picture claiming far more pixels than its bytes can hold), pictures
whose data end early, corrupt JPEG restart markers, a progressive JPEG with a huge number of scans,
random bytes that a camera-raw library would take by their size alone, and things that are not
files at all (/dev/zero, a FIFO, a folder). Each runs under /usr/bin/time -v with an address-space
limit and a timeout, so a reader that still falls for one cannot take the machine down; the table
shows the exit status, the first line of the message, the wall-clock seconds and the peak resident
memory. What we want for every hostile input: exit 1, a message naming the file and the reason,
about a second at most, far below 1 GB.
"""
import argparse, os, random, re, resource, shutil, signal, struct, subprocess, sys, tempfile, time, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ---------------------------------------------------------------- bits and pieces

class BitWriter:
    """JPEG entropy-coded data: most significant bit first, 0xFF stuffed, padded with 1 bits."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = self.n = 0

    def zeros(self, bits):
        # Long runs of 0 bits (all-zero DC codes) without a Python loop per bit.
        while bits and self.n:
            self.put(0, 1)
            bits -= 1
        self.out += bytes(bits // 8)
        self.put(0, bits % 8)

    def finish(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)
        return bytes(self.out)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def dht(table_class, table_id, lengths):
    """lengths: list of (symbol, code length) in code order."""
    counts = [0] * 16
    for _, l in lengths:
        counts[l - 1] += 1
    return segment(0xC4, bytes([(table_class << 4) | table_id] + counts + [s for s, _ in lengths]))


def jpeg_header(width, height, comps, sof=0xC0, restart=0):
    out = b"\xFF\xD8" + segment(0xDB, bytes([0]) + bytes([1] * 64))
    out += segment(sof, struct.pack(">BHHB", 8, height, width, comps) +
                   b"".join(bytes([i + 1, 0x11, 0]) for i in range(comps)))
    # One-symbol tables: DC difference 0 and end of block, each coded as a single 0 bit.
    out += dht(0, 0, [(0, 1)]) + dht(1, 0, [(0, 1)])
    if restart:
        out += segment(0xDD, struct.pack(">H", restart))
    return out


def sos(comps, ss=0, se=63, ah=0, al=0):
    return segment(0xDA, bytes([len(comps)] + sum(([c, 0] for c in comps), []) + [ss, se, (ah << 4) | al]))


def flat_jpeg(width, height):
    """A valid baseline grey JPEG: every block is DC 0 and an end of block, two bits."""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bw = BitWriter()
    bw.zeros(2 * blocks)
    return jpeg_header(width, height, 1) + sos([1]) + bw.finish() + b"\xFF\xD9"


def restart_jpeg(width, height, rst_of):
    """Grey baseline JPEG restarting after every block; rst_of(i) names the marker after block i
    (None: the block's own data is left out too)."""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    data = bytearray()
    for i in range(blocks):
        data += b"\x3F"  # 00 + 1-bit padding
        if i + 1 < blocks:
            data += bytes([0xFF, 0xD0 + rst_of(i)])
    return jpeg_header(width, height, 1, restart=1) + sos([1]) + bytes(data) + b"\xFF\xD9"


def restart_flood_jpeg(width, height):
    """A scan made of nothing but restart markers: not one bit of picture data."""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    data = b"".join(bytes([0xFF, 0xD0 + (i & 7)]) for i in range(blocks - 1))
    return jpeg_header(width, height, 1, restart=1) + sos([1]) + data + b"\xFF\xD9"


def progressive_scan_bomb(width, height, scans):
    """A valid progressive YCbCr JPEG: one DC scan, then `scans - 1` AC scans, each a legal step of
    the progression (first scans and successive refinements per coefficient), coded as end-of-block
    runs. The DC scan carries one bit per block; every AC scan costs a few hundred bytes, yet the
    decoder walks every block of the picture for each of them."""
    comps = 3
    bx, by = (width + 7) // 8, (height + 7) // 8
    blocks = bx * by
    out = b"\xFF\xD8" + segment(0xDB, bytes([0]) + bytes([1] * 64))
    out += segment(0xC2, struct.pack(">BHHB", 8, height, width, comps) +
                   b"".join(bytes([i + 1, 0x11, 0]) for i in range(comps)))
    # DC table: difference 0 only. AC table: the end-of-block runs EOB0..EOB14, four bits each.
    out += dht(0, 0, [(0, 1)]) + dht(1, 0, [(r << 4, 4) for r in range(15)])
    bw = BitWriter()
    bw.zeros(comps * blocks)
    out += sos([1, 2, 3], 0, 0, 0, 0) + bw.finish()

    def eob_runs(total):
        w = BitWriter()
        while total:
            run = min(total, 32767)
            r = run.bit_length() - 1
            w.put(r, 4)
            if r:
                w.put(run - (1 << r), r)
            total -= run
        return w.finish()

    runs = eob_runs(blocks)
    plan = []  # (component, coefficient, Ah, Al)
    ac_scans = scans - 1
    per_comp = ac_scans // comps
    for c in range(comps):
        want = per_comp + (1 if c < ac_scans % comps else 0)
        # Deepest successive approximation first: coefficient k gets levels[k] + 1 scans.
        levels = [0] * 64
        k, total = 1, 0
        while total < want:
            levels[k] += 1
            total += 1
            k = k + 1 if k < 63 else 1
        for k in range(1, 64):
            n = levels[k]
            if not n:
                continue
            top = n - 1
            plan.append((c + 1, k, 0, top))
            for a in range(top, 0, -1):
                plan.append((c + 1, k, a, a - 1))
    for comp, k, ah, al in plan:
        out += sos([comp], k, k, ah, al) + runs
    return out + b"\xFF\xD9"


def tiff(width, height, bps, spp, photometric, compression, strips, rows_per_strip, counts=None, offsets=None):
    """Little-endian TIFF, IFD first, then the arrays, then the strips in order."""
    n = len(strips)
    entries = []  # (tag, type, count, value bytes)

    def short(tag, *v):
        entries.append((tag, 3, len(v), b"".join(struct.pack("<H", x) for x in v)))

    def long_(tag, *v):
        entries.append((tag, 4, len(v), b"".join(struct.pack("<I", x) for x in v)))

    num_entries = 10
    ifd_size = 2 + 12 * num_entries + 4
    data_start = 8 + ifd_size
    bps_bytes = 2 * spp if spp > 2 else 0
    arrays = data_start + bps_bytes
    strip_start = arrays + (8 * n if n > 1 else 0)
    if offsets is None:
        offsets, pos = [], strip_start
        for s in strips:
            offsets.append(pos)
            pos += len(s)
    if counts is None:
        counts = [len(s) for s in strips]
    long_(256, width)
    long_(257, height)
    short(258, *([bps] * spp))
    short(259, compression)
    short(262, photometric)
    long_(273, *offsets)
    short(277, spp)
    long_(278, rows_per_strip)
    long_(279, *counts)
    short(284, 1)
    assert len(entries) == num_entries
    ifd = struct.pack("<H", num_entries)
    extra = b""
    for tag, typ, count, value in sorted(entries):
        if len(value) <= 4:
            ifd += struct.pack("<HHI", tag, typ, count) + value.ljust(4, b"\0")
        else:
            ifd += struct.pack("<HHII", tag, typ, count, data_start + len(extra))
            extra += value
    ifd += b"\0\0\0\0"
    head = b"II*\0" + struct.pack("<I", 8) + ifd + extra
    assert len(head) == strip_start, (len(head), strip_start)
    return head + b"".join(strips)


def png(width, height, colour_type, idat):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def bmp_info(width, height, bpp, compression, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, 0, 2835, 2835, colours, 0)


def bmp(width, height, bpp, compression, palette, bits):
    info = bmp_info(width, height, bpp, compression, len(palette) // 4)
    off = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + info + palette + bits


def ico(image):
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(image), 22) + image


def j2k(width, height, tile_w, tile_h, empty_tiles):
    """A JPEG 2000 code stream: one 8-bit component, 5 decomposition levels, one quality layer,
    `empty_tiles` tile-parts each holding six empty packets (one 0x00 byte each)."""
    siz = struct.pack(">HIIIIIIIIH", 0, width, height, 0, 0, tile_w, tile_h, 0, 0, 1) + bytes([7, 1, 1])
    cod = bytes([0, 0]) + struct.pack(">H", 1) + bytes([0, 5, 4, 4, 0, 1])
    qcd = bytes([0x40]) + bytes([8 << 3] + [9 << 3, 9 << 3, 10 << 3] * 5)
    out = b"\xFF\x4F" + segment(0x51, siz) + segment(0x52, cod) + segment(0x5C, qcd)
    for t in range(empty_tiles):
        packets = bytes(6)
        out += segment(0x90, struct.pack(">HIBB", t, 12 + 2 + len(packets), 0, 1)) + b"\xFF\x93" + packets
    return out + b"\xFF\xD9"


def gif(screen_w, screen_h, frame_w, frame_h, lzw_blocks):
    out = b"GIF89a" + struct.pack("<HHBBB", screen_w, screen_h, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
    out += b"," + struct.pack("<HHHHB", 0, 0, frame_w, frame_h, 0) + bytes([2])
    for block in lzw_blocks:
        out += bytes([len(block)]) + block
    return out + b"\0;"


# ---------------------------------------------------------------- the inputs

def build(folder):
    """(name, path, note) for every hostile input, written into folder."""
    rnd = random.Random(1234)
    items = []

    def put(name, data, note):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        items.append((name, path, note))

    # Decompression bombs: the header claims 16384 x 16384, the bytes hold almost nothing.
    # LZW for one pixel of index 0 with 2-bit roots: clear (4), 0, end (5) in 3-bit codes.
    put("gif_screen_bomb.gif", gif(16384, 16384, 1, 1, [bytes([0x44, 0x01])]), "16384^2 screen, 1x1 frame")
    put("gif_frame_cut.gif", gif(16384, 16384, 16384, 16384, [bytes([0x44, 0x01])]), "16384^2 frame, 2 bytes of LZW")
    put("bmp_rle8_bomb.bmp", bmp(16384, 16384, 8, 1, bytes(4), bytes([1, 0, 0, 0, 0, 1])), "RLE8 16384^2, end of bitmap")
    put("ico_rle8_bomb.ico", ico(bmp_info(16384, 32768, 8, 1, 256) + bytes(1024) + bytes([1, 0, 0, 1])),
        "icon with an RLE8 16384^2 bitmap")
    put("ico_png_bomb.ico", ico(png(16384, 16384, 6, zlib.compress(bytes(1 << 20), 9))), "icon with a 16384^2 PNG, 1 KB")
    put("png_short_idat.png", png(16384, 16384, 6, zlib.compress(bytes(1 << 20), 9)), "16384^2 RGBA, 1 MB of rows")
    put("j2k_empty_16384.j2k", j2k(16384, 16384, 16384, 16384, 1), "valid code stream, empty packets")
    put("j2k_tile_bomb.j2k", j2k(16384, 16384, 65, 65, 1), "64009 tiles of 65x65 declared, one present")
    frame = bytearray(flat_jpeg(8, 6))
    sof = frame.index(b"\xFF\xC0")
    frame[sof + 5:sof + 9] = struct.pack(">HH", 16384, 16384)
    put("jpeg_frame_bomb.jpg", bytes(frame), "8x6 of data under a 16384^2 frame")
    put("tiff_strip_bomb.tif", tiff_strip_bomb(), "grey 16384^2, one of 16384 strips present")

    # Data that end early.
    photo = flat_jpeg(512, 512)
    put("jpeg_cut.jpg", photo[:len(photo) * 6 // 10], "512^2 cut at 60 %")
    put("jpeg_cut_eoi.jpg", photo[:len(photo) * 6 // 10] + b"\xFF\xD9", "512^2 cut at 60 %, end marker added")
    put("tiff_cut_row30.tif", tiff_cut_after_row30(False), "grey 256x64, cut after row 30")
    put("tiff_deflate_cut_row30.tif", tiff_cut_after_row30(True), "deflated, cut after row 30")
    put("tiff_ccitt_noise.tif",
        tiff(1728, 2200, 1, 1, 0, 4, [bytes(rnd.getrandbits(8) for _ in range(30000))], 2200),
        "G4 strip of random bytes")
    rle_rows = b"".join(bytes([64, 1, 0, 0]) for _ in range(10))
    put("bmp_rle8_cut.bmp", bmp(64, 64, 8, 1, bytes(8), rle_rows), "RLE8 64x64, 10 rows then nothing")

    # JPEG restart markers: wrong numbers everywhere, and a scan of nothing but markers.
    put("jpeg_bad_restarts.jpg", restart_jpeg(128, 128, lambda i: 0), "128^2, every restart marker RST0")
    put("jpeg_restart_flood.jpg", restart_flood_jpeg(8192, 8192), "8192^2, scan = 1M restart markers")

    # CPU: a valid progressive JPEG with 1684 scans over a 14000 x 14000 picture.
    put("jpeg_1684_scans.jpg", progressive_scan_bomb(14000, 14000, 1684), "valid, 1684 scans, 14000^2")

    # Random bytes of a size some camera has: a raw reader that goes by size alone takes them.
    put("noise.raw", bytes(rnd.getrandbits(8) for _ in range(786432)), "786432 random bytes")

    # Not files.
    items.append(("/dev/zero", "/dev/zero", "character device"))
    fifo = os.path.join(folder, "pipe.png")
    os.mkfifo(fifo)
    items.append(("pipe.png", fifo, "FIFO nobody writes to"))
    sub = os.path.join(folder, "folder.jpg")
    os.mkdir(sub)
    items.append(("folder.jpg", sub, "a folder"))
    return items


def tiff_strip_bomb(n=16384, width=16384):
    # n rows of grey, one row per strip: for 16384 rows the strip arrays alone take 128 KB, and only
    # the first strip is there.
    head_len = 8 + 2 + 12 * 10 + 4
    offsets_at = head_len
    counts_at = offsets_at + 4 * n
    strip_at = counts_at + 4 * n
    return tiff(width, n, 8, 1, 1, 1, [bytes(width)] + [b""] * (n - 1), 1,
                counts=[width] + [0] * (n - 1), offsets=[strip_at] + [0] * (n - 1))


def tiff_cut_after_row30(compress):
    """Grey 256 x 64, a strip per row, the file cut after row 30 (rows 0 to 30 are there)."""
    rows = [bytes((x ^ y) & 255 for x in range(256)) for y in range(64)]
    strips = [zlib.compress(r) for r in rows] if compress else rows
    whole = tiff(256, 64, 8, 1, 1, 8 if compress else 1, strips, 1)
    return whole[:len(whole) - sum(len(s) for s in strips[31:])]


def wmf_extent(w, h, inch):
    """A placeable metafile header claiming w x h units at `inch` units per inch, and no drawing."""
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, w, h, inch, 0)
    s = 0
    for i in range(0, 20, 2): s ^= struct.unpack("<H", head[i:i + 2])[0]
    eof = struct.pack("<IH", 3, 0)
    return head + struct.pack("<H", s) + struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(eof)) // 2, 0, 3, 0) + eof


def webp_lossless_header(w, h):
    """A lossless WebP that claims w x h pixels in a handful of bytes."""
    bits = (w - 1) | ((h - 1) << 14)
    vp8l = b"\x2f" + struct.pack("<I", bits) + bytes(8)
    chunk = b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def small_hostile_inputs():
    """(name, bytes) of hostile inputs small enough to be fuzzing seeds, each of which must be refused."""
    rnd = random.Random(99)
    frame = bytearray(flat_jpeg(8, 6))
    sof = frame.index(b"\xFF\xC0")
    frame[sof + 5:sof + 9] = struct.pack(">HH", 16384, 16384)
    photo = flat_jpeg(256, 256)
    return [
        ("gif_screen_bomb.gif", gif(16384, 16384, 1, 1, [bytes([0x44, 0x01])])),
        ("gif_frame_cut.gif", gif(16384, 16384, 16384, 16384, [bytes([0x44, 0x01])])),
        ("bmp_rle8_bomb.bmp", bmp(16384, 16384, 8, 1, bytes(4), bytes([1, 0, 0, 0, 0, 1]))),
        ("bmp_rle8_cut.bmp", bmp(64, 64, 8, 1, bytes(8), b"".join(bytes([64, 1, 0, 0]) for _ in range(10)))),
        ("ico_rle8_bomb.ico", ico(bmp_info(16384, 32768, 8, 1, 2) + bytes(8) + bytes([0, 1]))),
        ("ico_png_bomb.ico", ico(png(16384, 16384, 6, zlib.compress(bytes(1 << 20), 9)))),
        ("png_short_idat.png", png(16384, 16384, 6, zlib.compress(bytes(1 << 20), 9))),
        ("j2k_empty_16384.j2k", j2k(16384, 16384, 16384, 16384, 1)),
        ("j2k_tile_bomb.j2k", j2k(16384, 16384, 65, 65, 1)),
        ("jpeg_frame_bomb.jpg", bytes(frame)),
        ("jpeg_cut_eoi.jpg", photo[:len(photo) * 6 // 10] + b"\xFF\xD9"),
        ("jpeg_bad_restarts.jpg", restart_jpeg(64, 64, lambda i: 0)),
        ("jpeg_restart_flood.jpg", restart_flood_jpeg(512, 512)),
        ("jpeg_200_scans.jpg", progressive_scan_bomb(64, 64, 200)),
        ("tiff_strip_bomb.tif", tiff_strip_bomb(1024, 4096)),
        ("tiff_cut_row30.tif", tiff_cut_after_row30(False)),
        ("tiff_deflate_cut_row30.tif", tiff_cut_after_row30(True)),
        ("tiff_ccitt_noise.tif", tiff(1728, 200, 1, 1, 0, 4, [bytes(rnd.getrandbits(8) for _ in range(4096))], 200)),
        ("wmf_huge_extent.wmf", wmf_extent(32767, 32767, 1)),
        ("webp_lossless_bomb.webp", webp_lossless_header(16384, 16384)),
    ]


# ---------------------------------------------------------------- running

def run(cli, path, out_dir, timeout, mem_mb):
    out = os.path.join(out_dir, "out.png")
    stats = os.path.join(out_dir, "time.txt")
    for f in (out, stats):
        if os.path.exists(f):
            os.remove(f)

    def limits():
        resource.setrlimit(resource.RLIMIT_AS, (mem_mb << 20, mem_mb << 20))

    start = time.monotonic()
    p = subprocess.Popen(["/usr/bin/time", "-v", "-o", stats, cli, "convert", path, out], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, preexec_fn=limits, start_new_session=True)
    try:
        _, err = p.communicate(timeout=timeout)
        code = str(p.returncode)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        _, err = p.communicate()
        code = "timeout"
    seconds = time.monotonic() - start
    rss_kb = 0
    if os.path.exists(stats):
        text = open(stats).read()
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
        if m:
            rss_kb = int(m.group(1))
        m = re.search(r"Command exited with non-zero status (\d+)", text)
        if m and code != "timeout":
            code = m.group(1)
        if "Command terminated by signal" in text and code != "timeout":
            code = "signal " + text.split("Command terminated by signal")[1].split()[0]
    lines = [l for l in err.decode("utf-8", "replace").splitlines() if l.strip()]
    message = lines[0] if lines else ""
    if code == "0":
        size = os.path.getsize(out) if os.path.exists(out) else 0
        message = message or "accepted (%d-byte PNG written)" % size
    return code, message, seconds, rss_kb


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", default=os.path.join(ROOT, "build-core", "bin", "vexlane-cli"))
    ap.add_argument("--keep", help="write the inputs into this folder and leave them there")
    ap.add_argument("--timeout", type=float, default=300, help="seconds per input (default 300)")
    ap.add_argument("--mem-limit-mb", type=int, default=6144, help="address-space limit per run (default 6144)")
    ap.add_argument("--only", nargs="*", help="run only the inputs whose names contain one of these")
    a = ap.parse_args()
    if not os.access(a.cli, os.X_OK):
        sys.exit("hostile_inputs.py: %s is not an executable (build vexlane-cli or pass --cli)" % a.cli)
    folder = a.keep or tempfile.mkdtemp(prefix="vx-hostile-")
    os.makedirs(folder, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vx-hostile-out-")
    try:
        items = build(folder)
        print("| input | bytes | note | exit | seconds | peak RSS MB | message |")
        print("|---|---:|---|---|---:|---:|---|")
        for name, path, note in items:
            if a.only and not any(s in name for s in a.only):
                continue
            size = os.path.getsize(path) if os.path.isfile(path) else "-"
            code, message, seconds, rss = run(a.cli, path, scratch, a.timeout, a.mem_limit_mb)
            message = message.replace(folder + "/", "").replace("|", "/")
            if len(message) > 110:
                message = message[:107] + "..."
            print("| %s | %s | %s | %s | %.2f | %.0f | %s |" % (name, size, note, code, seconds, rss / 1024, message),
                  flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if not a.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
