#!/usr/bin/env bash
# Builds the static libpng and libjpeg-turbo that Debian's JUCE links, for 64-bit Windows with MinGW-w64,
# from Debian's own source packages. Debian packages neither for MinGW; zlib for MinGW it does package.
#
# Usage: scripts/windows-deps.sh <folder>
#   <folder>/prefix  receives include/ and lib/ (the result, kept for later runs)
#   <folder>/apt     a private apt configuration with deb-src entries derived from this machine's sources
#   <folder>/src, <folder>/build-*  sources and build trees
# A second run with the same versions and the same script finds the stamp and returns at once.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: windows-deps.sh <folder>}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
prefix="$out/prefix"
jobs="${JOBS:-4}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# Source package versions built, newest first. The archive may drop the tarball of an older security
# update, and the newest one's may not be there yet: the first one that can be fetched is built, and
# when none can, whatever version the archive offers.
pngPackage=libpng1.6
pngVersions="1.6.39-2+deb12u6 1.6.39-2+deb12u5 1.6.39-2+deb12u4 1.6.39-2"
jpegPackage=libjpeg-turbo
jpegVersions="1:2.1.5-2"

recipe="$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)"
stamp="$prefix/.lumetra-deps"
if [ -f "$stamp" ] && grep -qx "recipe $recipe" "$stamp"; then
    echo "Windows image libraries: up to date in $prefix ($(grep -v '^recipe' "$stamp" | tr '\n' ' '))"
    exit 0
fi

# ---- A private apt configuration that knows the deb-src twins of this machine's deb entries --------------
apt="$out/apt"
rm -rf "$apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial"
: > "$apt/sources.list"

deriveSources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # One-line entries: "deb [options] uri suite components" becomes "deb-src ...".
        sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file" >> "$apt/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822 stanzas: a stanza whose Types include "deb" is copied with Types: deb-src; comments and
        # disabled stanzas are dropped.
        awk '
            function flush() {
                if (body != "" && isDeb && !disabled) printf "Types: deb-src\n%s\n", body
                body = ""; isDeb = 0; disabled = 0
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") isDeb = 1; next }
            /^Enabled:[[:space:]]*[Nn]o/ { disabled = 1 }
            { body = body $0 "\n" }
            END { flush() }
        ' "$file" > "$apt/sources.list.d/$(basename "$file")"
    done
}
deriveSources

cat > "$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::Archives "$apt/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
EOF
mkdir -p "$apt/cache"
export APT_CONFIG="$apt/apt.conf"

echo "Reading Debian's source package lists into $apt"
# A source entry without deb-src indices (a third-party archive) only warns; the Debian ones are enough.
apt-get update -qq || echo "warning: some source indices could not be read" >&2

# Fetches and unpacks one source package into <folder>/src/<package>, newest pinned version first.
# Prints the version it got.
fetchSource() {
    local package="$1" versions="$2" version dir="$out/src/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    for version in $versions ""; do
        local request="$package${version:+=$version}"
        if (cd "$dir" && apt-get source -qq "$request" > "$dir/fetch.log" 2>&1); then
            [ -n "$version" ] || echo "warning: no pinned version of $package could be fetched; built the archive's" >&2
            (cd "$dir" && dpkg-parsechangelog -l "$(find . -maxdepth 3 -path '*/debian/changelog' | head -n1)" -S Version)
            return 0
        fi
        echo "note: $request is not in the archive" >&2
        find "$dir" -mindepth 1 -maxdepth 1 ! -name fetch.log -exec rm -rf {} +
    done
    cat "$dir/fetch.log" >&2
    return 1
}

pngGot="$(fetchSource "$pngPackage" "$pngVersions")"
jpegGot="$(fetchSource "$jpegPackage" "$jpegVersions")"
pngSrc="$(find "$out/src/$pngPackage" -mindepth 1 -maxdepth 1 -type d | head -n1)"
jpegSrc="$(find "$out/src/$jpegPackage" -mindepth 1 -maxdepth 1 -type d | head -n1)"

rm -rf "$prefix"
mkdir -p "$prefix"

# ---- libpng: static, no tools or tests; it takes zlib's header from the MinGW sysroot -----------------
rm -rf "$out/build-png"
cmake -S "$pngSrc" -B "$out/build-png" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=ON -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON > "$out/build-png.log"
cmake --build "$out/build-png" -j "$jobs" >> "$out/build-png.log"
cmake --install "$out/build-png" >> "$out/build-png.log"

# ---- libjpeg-turbo: static, the libjpeg 6.2 interface as Debian's, no SIMD (no assembler needed) ------
rm -rf "$out/build-jpeg"
cmake -S "$jpegSrc" -B "$out/build-jpeg" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF > "$out/build-jpeg.log"
cmake --build "$out/build-jpeg" -j "$jobs" --target jpeg-static >> "$out/build-jpeg.log"
mkdir -p "$prefix/include" "$prefix/lib"
cp "$out/build-jpeg/libjpeg.a" "$prefix/lib/"
# JUCE's loader defines JPEG_INTERNALS, so it reads jpegint.h next to jpeglib.h.
cp "$jpegSrc/jpeglib.h" "$jpegSrc/jmorecfg.h" "$jpegSrc/jerror.h" "$jpegSrc/jpegint.h" "$prefix/include/"
cp "$out/build-jpeg/jconfig.h" "$prefix/include/"

printf 'recipe %s\n%s %s\n%s %s\n' "$recipe" "$pngPackage" "$pngGot" "$jpegPackage" "$jpegGot" > "$stamp"
echo "Windows image libraries built in $prefix: $pngPackage $pngGot, $jpegPackage $jpegGot"
