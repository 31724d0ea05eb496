# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build programs run test install package sanitize fuzz bench clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The three programs alone, without the tests and benchmarks.
programs: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target darv darvrun darvsplt

# Starts DARV, through its launcher, beside a copy of the sample database in
# $(BUILD)/demo (a file missing there is copied again), so that trying the
# program never changes the repository.
run: programs
	mkdir -p $(BUILD)/demo
	cp -n demo/* $(BUILD)/demo/
	$(BUILD)/darvrun $(BUILD)/demo

# Builds everything and runs every test, then the unit and screen tests again
# under the sanitizers, then a short run of each fuzz target.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) sanitize
	$(MAKE) fuzz

# Installs the programs into $(PREFIX)/bin, the manual pages into
# $(PREFIX)/share/man, the README, the licence and the sample database into
# $(PREFIX)/share/doc/darv, all below $(DESTDIR) when that is set.
PREFIX ?= /usr/local
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target installable
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package $(BUILD)/darv_<version>_<arch>.deb (installs under /usr).
package: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target installable
	cd $(BUILD) && cpack -G DEB

# The unit and screen tests built with the address and undefined-behaviour
# sanitizers (the end-to-end runs in tmux are left to the plain build).
SANITIZE_BUILD ?= $(BUILD)-asan
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDARV_SANITIZE=ON -DDARV_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -E '^e2e\.'

FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 20
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DDARV_FUZZ=ON -DDARV_TESTS=OFF -DDARV_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done
	bench/callgrind_runs.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
