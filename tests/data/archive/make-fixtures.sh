#!/bin/sh
# Rebuilds the archive fixtures of tests/platform/tst_archive.cpp.
# Needs Info-ZIP zip, GNU tar, gzip and python3. Run from this folder.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample tree: nested folders, UTF-8 names, an empty file and folder.
mkdir -p "$work/tree/docs/nested/deep" "$work/tree/images" "$work/tree/Ünïcödé" "$work/tree/empty"
printf 'Read me first.\n' > "$work/tree/docs/readme.txt"
# Large enough to be deflated.
seq 1 400 | sed 's/^/line /' > "$work/tree/docs/lines.txt"
printf 'Deep inside.\n' > "$work/tree/docs/nested/deep/note.txt"
printf '<svg xmlns="http://www.w3.org/2000/svg"/>\n' > "$work/tree/images/blue sky.svg"
printf 'こんにちは\n' > "$work/tree/Ünïcödé/日本語.txt"
: > "$work/tree/empty.txt"
find "$work/tree" -exec touch -d '2020-01-02 03:04:05 UTC' {} +

rm -f sample.zip
(cd "$work/tree" && zip -X -D -q "$OLDPWD/sample.zip" docs/readme.txt docs/lines.txt docs/nested/deep/note.txt "images/blue sky.svg" "Ünïcödé/日本語.txt" empty.txt && zip -X -q "$OLDPWD/sample.zip" empty/)
taropts="--format=gnu --sort=name --mtime=2020-01-02T03:04:05Z --owner=0 --group=0 --numeric-owner"
tar -C "$work/tree" $taropts -cf sample.tar docs images Ünïcödé empty empty.txt
gzip -n -9 -c sample.tar > sample.tar.gz
printf 'plain text inside a gzip stream\n' | gzip -n -9 > sample.txt.gz

# A sparse file: data, a hole of 1 MiB, data, and a hole up to 2 MiB at its end.
python3 -c "
f = open('$work/sparse.bin', 'wb')
f.write(b'head')
f.seek(1 << 20)
f.write(b'middle')
f.truncate(2 << 20)
"
touch -d '2020-01-02 03:04:05 UTC' "$work/sparse.bin"
tar -C "$work" $taropts --sparse -cf sparse.tar sparse.bin

# Links: a symbolic link and a hard link beside a regular file.
mkdir -p "$work/links"
printf 'target\n' > "$work/links/target.txt"
ln -s target.txt "$work/links/symlink.txt"
ln -s /etc/passwd "$work/links/outside"
ln "$work/links/target.txt" "$work/links/hardlink.txt"
touch -h -d '2020-01-02 03:04:05 UTC' "$work/links/"*
tar -C "$work/links" $taropts -cf links.tar target.txt symlink.txt outside hardlink.txt
rm -f links.zip
(cd "$work/links" && zip -X -y -q "$OLDPWD/links.zip" target.txt symlink.txt outside)

python3 - <<'PY'
import io, struct, tarfile, zipfile

def zip_with(names, path, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", method) as z:
        for name, data in names:
            z.writestr(zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6)), data)

def tar_with(names, path):
    with tarfile.open(path, "w", format=tarfile.GNU_FORMAT) as t:
        for name, data in names:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mtime = 1577934245
            t.addfile(info, io.BytesIO(data))

# Entries that climb out of the archive's folder.
zip_with([("ok.txt", b"ok\n"), ("../evil.txt", b"evil\n")], "traversal.zip")
tar_with([("ok.txt", b"ok\n"), ("a/../../evil.txt", b"evil\n")], "traversal.tar")
# Leading "/" and "./" are only stripped.
tar_with([("/abs/file.txt", b"abs\n"), ("./dot/file.txt", b"dot\n")], "leading.tar")

def patch_sizes(path, sizes):
    """Rewrites the uncompressed sizes that the headers declare."""
    data = bytearray(open(path, "rb").read())
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
    for info, size in zip(infos, sizes):
        if size is None:
            continue
        struct.pack_into("<I", data, info.header_offset + 22, size)
    # The central directory records, in the same order.
    pos = data.find(b"PK\x01\x02")
    for size in sizes:
        if size is not None:
            struct.pack_into("<I", data, pos + 24, size)
        name_len, extra_len, comment_len = struct.unpack_from("<HHH", data, pos + 28)
        pos += 46 + name_len + extra_len + comment_len
    open(path, "wb").write(bytes(data))

# One entry that claims 2 GiB.
zip_with([("small.txt", b"small\n"), ("huge.bin", b"x" * 100)], "huge.zip")
patch_sizes("huge.zip", [None, 0x7FFFFFFF])
# Five entries of 250 MiB each: over the total cap, under the entry cap.
zip_with([("part%d.bin" % i, b"y" * 100) for i in range(5)], "total.zip")
patch_sizes("total.zip", [250 * 1024 * 1024] * 5)
# An entry whose data inflates to more than it declares.
zip_with([("liar.txt", b"hello world, longer than declared\n")], "liar.zip")
patch_sizes("liar.zip", [5])
PY

# A tar header that claims 2 GiB of data.
python3 - <<'PY'
import tarfile
info = tarfile.TarInfo("huge.bin")
info.size = 0x7FFFFFFF
info.mtime = 1577934245
open("huge.tar", "wb").write(info.tobuf(format=tarfile.GNU_FORMAT) + b"\0" * 1024)
PY
