# A thin wrapper over CMake: installs what a fresh Debian or Ubuntu machine
# lacks, then configures and builds in build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# What make run needs; make test adds the package tools below (Xvfb among
# them, for the package's start under a display server).
PACKAGES = build-essential cmake qt6-base-dev qt6-tools-dev qt6-l10n-tools \
           qt6-translations-l10n libsqlite3-dev libgl-dev \
           fonts-noto-cjk fonts-dejavu-core fonts-vlgothic
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Extra CMake settings for the configure steps, e.g. CMAKE_ARGS=-DTAMSA_WERROR=ON
# as the CI build uses.
CMAKE_ARGS ?=

# The build folder serves make run, make test, make bench and the package:
# optimised as RelWithDebInfo is (-O2), without its debug information. The
# debug information took about a third of every compile and most of every
# link, and the package strips it anyway. A developer who wants it passes
# CMAKE_ARGS=-DCMAKE_BUILD_TYPE=RelWithDebInfo (a later setting wins).
BUILD_TYPE_ARGS = -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"

.PHONY: all deps configure build run test bench test-asan fuzz format-check tidy install clean \
        package package-tools package-check

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(BUILD_TYPE_ARGS) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tamsareferences

test: package-tools build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) package-check

bench: build
	$(BUILD)/bench/tamsa_bench

# The whole test suite under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer. Qt itself is not instrumented; leaks inside Qt
# or the system libraries, and only those, may be suppressed in
# tests/sanitizer/lsan.supp (none is, so far).
ASAN_BUILD = $(BUILD)-asan
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAMSA_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (fuzz/), built with clang in their own folder and run for
# FUZZ_SECONDS each; seeds come from fuzz/corpus/<input kind>, and what the
# fuzzer finds new is kept in $(FUZZ_BUILD)/corpus. A crash, a hang (one
# input taking over FUZZ_TIMEOUT seconds), a broken promise of the code or a
# sanitizer report stops it with a non-zero status and the input in
# $(FUZZ_BUILD)/findings.
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 10
FUZZ_TARGETS ?= fuzz_taggedtext fuzz_import fuzz_pagesearch fuzz_programcheck
FUZZ_BUILD = $(BUILD)-fuzz
FUZZ_PACKAGES = clang libclang-rt-14-dev
fuzz:
	$(MAKE) deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMSA_FUZZ=ON \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p $(FUZZ_BUILD)/findings
	set -e; for target in $(FUZZ_TARGETS); do \
	    case $$target in \
	        fuzz_pagesearch) seeds=fuzz/corpus/pagesearch; dict= ;; \
	        fuzz_programcheck) seeds=fuzz/corpus/programcheck; dict=-dict=fuzz/programcheck.dict ;; \
	        *) seeds=fuzz/corpus/taggedtext; dict=-dict=fuzz/taggedtext.dict ;; \
	    esac; \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	    echo "== $$target for $(FUZZ_SECONDS) s"; \
	    $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	        -rss_limit_mb=2048 -max_len=16384 $$dict -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/findings/$$target- \
	        $(FUZZ_BUILD)/corpus/$$target $$seeds; \
	done

# The Debian package (CPack's DEB generator) and what builds and checks it:
# dpkg-shlibdeps reads the dependencies off the program, the validators
# check the desktop entry and the AppStream metainfo, lintian the package,
# and the package is started offscreen and under Xvfb from a temporary root.
# Neovim drives the language server in its test, and KSyntaxHighlighting's
# command line highlighter checks the shipped syntax definition.
PACKAGE_TOOLS = dpkg-dev file lintian desktop-file-utils appstream x11-utils xvfb xauth \
                poppler-utils neovim libkf5syntaxhighlighting-tools
package-tools:
	$(MAKE) deps PACKAGES="$(PACKAGE_TOOLS)"

package: package-tools build
	rm -f $(BUILD)/tamsareferences_*.deb
	cd $(BUILD) && cpack -G DEB

package-check: package
	tests/package/check-deb.sh $(BUILD)/tamsareferences_*.deb

# Every C++ source formatted as the root .clang-format says.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)
format-check:
	clang-format --dry-run --Werror $(SOURCES)

# The root .clang-tidy's checks over the program, tests, tools and benchmark,
# JOBS files at a time. They read the build's compile commands (after the
# build, which makes the moc files the tests include), without the
# precompiled header: that one is GCC's, which clang cannot read, and each
# source includes what it uses anyway.
tidy: build
	mkdir -p $(BUILD)/tidy
	sed -E 's# -Winvalid-pch##g; s# -include [^ ]*cmake_pch\.hxx##g' \
	    $(BUILD)/compile_commands.json > $(BUILD)/tidy/compile_commands.json
	printf '%s\n' $(filter %.cpp,$(filter-out fuzz/%,$(SOURCES))) | \
	    xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD)/tidy --quiet

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
