# The README's entry points. Every target installs what is missing of the
# Debian packages it uses first: the groups of tools/deps.sh it names.
SANITIZE ?= 0
JOBS ?= $(shell nproc)
# OFF: each source compiles on its own and compile_commands.json names every one.
UNITY ?= ON
CMAKE_FLAGS += -DWG_UNITY=$(UNITY)
DEPS = tools/deps.sh

ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DWG_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: deps configure build run test bench assets format clean

deps:
	@$(DEPS) run

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# The game alone: what make run starts.
build: configure
	cmake --build $(BUILD) --target wingruzon -j $(JOBS)

# The game inside its data folder, data/ of the source tree.
run: build
	cd data && $(abspath $(BUILD))/wingruzon

# The tests, the game and the level tool they run, then every test.
test: configure
	@$(DEPS) test package
	cmake --build $(BUILD) --target check -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Configured once the bench's own packages are in (map_timer's xcb-damage).
bench: deps
	@$(DEPS) bench
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	for b in $(BUILD)/bench_*; do QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $$b; done

# 1,000 published 10x10 levels for measuring the solver only: never shipped
# or adapted (see the NOTICE beside them).
BOXOBAN ?= ../shared/bench/boxoban/hard-000.txt

.PHONY: bench-solver
bench-solver: configure
	cmake --build $(BUILD) --target wingruzon-levels -j $(JOBS)
	@$(BUILD)/wingruzon-levels solve --max-seconds 10 $(BOXOBAN) >$(BUILD)/bench-solver.txt; \
	status=$$?; tail -n 1 $(BUILD)/bench-solver.txt; \
	echo "each level's line: $(BUILD)/bench-solver.txt"; exit $$status

# The Debian package, $(PACKAGE_BUILD)/wingruzon_<version>_<arch>.deb; install
# it with apt-get install ./$(PACKAGE_BUILD)/wingruzon_*.deb. Its own build
# folder, compiled and linked with Debian's flags (hardened: full RELRO,
# bind-now, for the programs and the audio module alike), builds only what
# the package holds; file times, in the package and in the resources
# built into the program (rcc), are the last commit's, so two runs from one
# commit give the same bytes.
PACKAGE_BUILD ?= build-package
PACKAGED_TARGETS = wingruzon wingruzon-audio wingruzon-levels
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || \
    dpkg-parsechangelog -l install/changelog -S Timestamp)

.PHONY: package
package: deps
	@$(DEPS) package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	    -DCMAKE_MODULE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	@# rcc dates the resources when it runs, so it runs again when the date changes.
	@echo $(SOURCE_DATE_EPOCH) | cmp -s - $(PACKAGE_BUILD)/source-date-epoch || { \
	    find $(PACKAGE_BUILD) -name 'qrc_*.cpp' -delete; \
	    echo $(SOURCE_DATE_EPOCH) >$(PACKAGE_BUILD)/source-date-epoch; }
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) \
	    cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target $(PACKAGED_TARGETS)
	cd $(PACKAGE_BUILD) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

# libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer),
# each run for FUZZ_SECONDS; fails on any finding.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
# Empty: a new random walk from the kept corpus; a number: a repeatable pass.
FUZZ_SEED ?=

.PHONY: fuzz
fuzz: deps
	@$(DEPS) fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DWG_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	FUZZ_SEED=$(FUZZ_SEED) fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

assets:
	@$(DEPS) assets
	tools/assets/build.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz build-package
