# Two commands for a newcomer: `make run` and `make test`. Both install what is
# missing from Debian's packages first, and are quick when nothing changed.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEPS := $(shell cat tools/deps.txt)

.PHONY: deps run test journeys bench build-debug build-release clean

deps:
	@missing=""; for p in $(DEPS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build/debug/build.ninja:
	cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release

build-debug: deps build/debug/build.ninja
	cmake --build build/debug -j $(JOBS)

build-release: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/qdravimo $(ARGS)

test: build-debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

# The journeys alone: the whole program driven as a user drives it.
journeys: build-debug
	cd build/debug && ctest --output-on-failure -j $(JOBS) -L journeys

# Every benchmark runs; the first one that fails gives the status.
bench: build-release
	@status=0; for b in build/release/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  "$$b" || { s=$$?; echo "$$b failed with status $$s" >&2; [ $$status -ne 0 ] || status=$$s; }; \
	done; exit $$status

clean:
	rm -rf build
