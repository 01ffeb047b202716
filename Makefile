# The two commands of the README: `make play` and `make check`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
# Read by the recipes from the environment, so that a prefix or a build directory may hold
# blanks and quotes.
export PREFIX BUILD WEB_BUILD

.PHONY: play check lint configurations build game deps deps-check deps-deb deps-web bench bench-partner soak install uninstall deb source-deb web clean

# What playing needs, and what the tests need on top: a player never waits for the test tools.
deps:
	@sh scripts/install-deps.sh play

deps-check:
	@sh scripts/install-deps.sh check

deps-deb:
	@sh scripts/install-deps.sh deb

deps-web:
	@sh scripts/install-deps.sh web

# The page for a browser, in build-web/web: the game compiled to WebAssembly by Emscripten.
# Debian's emscripten finds its optimizer's modules through NODE_PATH.
web: deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build "$$WEB_BUILD" -j $(JOBS)

# Configured again, so that a tree first set up by `make play` finds the test tools now there.
build: deps-check
	cmake -S . -B "$$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build "$$BUILD" -j $(JOBS)

# Configured only the first time.
game: deps
	[ -f "$$BUILD/CMakeCache.txt" ] || cmake -S . -B "$$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build "$$BUILD" -j $(JOBS) --target tamborel tamborel-relay

play: game
	"$$BUILD/tamborel"

# Format, layers and clang-tidy; the compile commands come from the build.
lint: build
	JOBS=$(JOBS) sh scripts/lint.sh

# Release and Debug, configured and built beside the main build: every configuration must build.
configurations: deps-check
	JOBS=$(JOBS) sh scripts/configurations.sh

# The lint and the short fuzz first, so that CTest's summary closes the output.
check: build lint web configurations
	sh scripts/fuzz.sh short
	cd "$$BUILD" && ctest --output-on-failure -j $(JOBS)

# The long robustness runs: five minutes of each fuzz target, then the monkey for half an hour
# of game time.
# The computer partner's whole table: 20 games a cell, each up to an hour of game time.
bench-partner: build
	"$$BUILD/partner_bench"

soak: build
	sh scripts/fuzz.sh long
	TAMBOREL_MONKEY_MINUTES=30 "$$BUILD/test_monkey"

bench: build web
	sh bench/run.sh "$$BUILD"
	sh bench/web.sh "$$BUILD" "$$WEB_BUILD"

install: game
	cmake --build "$$BUILD" -j $(JOBS) --target tamborel_data
	umask 022 && cmake --install "$$BUILD" --prefix "$$PREFIX"

# What the last `make install` into PREFIX put there (the build's install_manifest.txt).
uninstall:
	sh scripts/uninstall.sh "$$BUILD" "$$PREFIX"

# The Debian package, build/tamborel_<version>_<arch>.deb, built from debian/ by
# dpkg-buildpackage as `make source-deb` builds it: the very same bytes.
deb: deps-deb
	JOBS=$(JOBS) sh scripts/deb.sh "$$BUILD"

# The Debian source package and the binary package built from it by dpkg-buildpackage, in
# build/source-package (`make check` builds and lints it: the test package_source_build).
source-deb: deps-deb
	JOBS=$(JOBS) sh scripts/source-deb.sh "$$BUILD"

clean:
	rm -rf "$$BUILD" "$$WEB_BUILD"
