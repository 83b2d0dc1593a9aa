# The two commands of the README, and a few more for working on the game.
# One compile job per core, but no more than the free memory holds (about 1.5 GB a job for the
# larger batched units): past that the kernel kills compilers and the build fails half-way.
JOBS ?= $(shell awk -v cores="$$(nproc 2>/dev/null || echo 2)" \
	'/^MemAvailable:/ { j = int($$2 / 1500000); if (j < 1) j = 1; if (j > cores) j = cores; print j }' \
	/proc/meminfo 2>/dev/null || echo 2)
SNIPER := ./build/app/sniper
# The game starts on its main menu; PLAY_SCENE=GamePlay goes straight to the range.
PLAY_SCENE ?= MainMenu

.PHONY: play test deps build asan plain bench format format-check clean

play: build
	$(SNIPER) --scene $(PLAY_SCENE) $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset default > /dev/null
	@cmake --build --preset default -j $(JOBS)

asan: deps
	@cmake --preset asan > /dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The build as `cmake -S . -B DIR && cmake --build DIR` makes it: no batches, no build type; and
# every header compiled on its own (CI runs it).
plain: deps
	@cmake -S . -B build-plain -DSNIPER_CHECK_HEADERS=ON > /dev/null
	@cmake --build build-plain -j $(JOBS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

format:
	@find app engine game services tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails, naming the files, when a source differs from .clang-format (CI runs it).
format-check:
	@find app engine game services tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-asan build-plain
