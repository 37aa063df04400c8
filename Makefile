# The commands of the project: `make run`, `make test` and `make install`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
UNITY_BUILD ?= build-unity
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= program settings manual key_decoder items
SESSIONS   ?= 1000
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    := run
PREFIX     ?= /usr/local

# cmake --build runs make again below this one: no "Entering directory" lines around the
# program's screen.
MAKEFLAGS += --no-print-directory

.PHONY: run program program-unity install test deps build build-asan unit asan bench proofread clean \
        build-fuzz fuzz-short fuzz soak

# The program alone, with only the packages it needs. A new build folder is set up
# without the tests and as a unity build (a few large files compile in a third of the
# time); one that `make test` set up keeps its tests, but only the program is built.
# The build files are brought up to date quietly before the build.
program:
	@./tools/ensure-deps.sh program
	@if [ -f $(BUILD)/Makefile ]; then \
	    $(MAKE) -C $(BUILD) cmake_check_build_system >/dev/null; \
	else \
	    tests=; [ -f $(BUILD)/CMakeCache.txt ] || tests="-DSATZ_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON"; \
	    cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $$tests >/dev/null; \
	fi
	@cmake --build $(BUILD) --target satzwandlerei -j$(JOBS)

# Settings saved in build/run, where `make run` used to start the drill, move to the run
# folder once (by `make run` or `make clean`), never over settings already there.
MOVE_OLD_SETTINGS = \
	if [ -f $(BUILD)/run/passdef ] && [ ! -e $(RUN_DIR)/passdef ] && [ ! -L $(RUN_DIR)/passdef ]; \
	then mkdir -p $(RUN_DIR) && mv $(BUILD)/run/passdef $(RUN_DIR)/passdef && \
	    echo "Your settings moved from $(BUILD)/run/passdef to $(RUN_DIR)/passdef."; \
	fi

# Starts the drill in the folder run/, which --init has given the two data files; settings
# a learner saved there are kept (it lies outside every build folder, so `make clean`
# never reaches it), while the manual, which the program only reads, follows the one in
# data/. With ITEMS=FILE it drills the items of FILE, a path from the top of the source
# tree or from /. The name reaches the shell through the environment, never through the
# command's text, so blanks, quotes, ";" or "$" in it are only part of the name.
run: export SATZ_RUN_ITEMS = $(value ITEMS)
run: program
	@$(MOVE_OLD_SETTINGS)
	@mkdir -p $(RUN_DIR)
	@cmp -s data/passmanu.doc $(RUN_DIR)/passmanu.doc || cp data/passmanu.doc $(RUN_DIR)/
	@items="$$SATZ_RUN_ITEMS"; \
	case "$$items" in "" | /*) ;; *) items="$$(pwd)/$$items" ;; esac; \
	cd $(RUN_DIR) && $(abspath $(BUILD))/satzwandlerei --init >/dev/null && \
	    if [ -n "$$items" ]; then exec $(abspath $(BUILD))/satzwandlerei --items "$$items"; \
	    else exec $(abspath $(BUILD))/satzwandlerei; fi

# The program, its manual page and the data files under $(PREFIX) (and $DESTDIR).
install: program
	@cmake --install $(BUILD) --prefix $(PREFIX)

deps:
	@./tools/ensure-deps.sh test

# Everything: the program, the tests, the benchmarks and the tools.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSATZ_BUILD_TESTS=ON -DCMAKE_UNITY_BUILD=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSATZ_SANITIZE=ON -DSATZ_BUILD_TESTS=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The fuzz targets need clang and libFuzzer: a build folder of their own.
build-fuzz: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)

# A short, repeatable run of each fuzz target (part of `make test`).
fuzz-short: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure

# Each fuzz target for FUZZ_SECONDS seconds; crashes land in $(FUZZ_BUILD)/crashes.
fuzz: build-fuzz
	@fuzz/run.sh long $(FUZZ_BUILD) $(FUZZ_SECONDS) "$(FUZZ_TARGETS)"

# SESSIONS scripted sessions with random keys and settings under AddressSanitizer.
soak: build-asan
	@$(ASAN_BUILD)/tests/soak $(SESSIONS)

# The program built as a fresh `make run` builds it (without the tests, as a unity build,
# in which two files' file-local names can clash), so a break there fails the tests too.
program-unity: deps
	@cmake -S . -B $(UNITY_BUILD) -DCMAKE_BUILD_TYPE=Release -DSATZ_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
	@cmake --build $(UNITY_BUILD) --target satzwandlerei -j$(JOBS)

test: unit asan fuzz-short program-unity

bench: build
	@cmake --build $(BUILD) --target bench_all

proofread: program
	@cmake --build $(BUILD) --target proofread -j$(JOBS)
	@$(BUILD)/proofread

# The build folders only: the settings in run/ stay.
clean:
	@$(MOVE_OLD_SETTINGS)
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(UNITY_BUILD)
