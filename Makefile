# Newcomer commands: `make run` (set up, build, start on the demo database) and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_DB ?= demo/demo.db
DEMO_PRODUCTS ?= 20000
DEMO_USER ?= dealer

.PHONY: all deps configure build run demo-db test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo-db: build
	@mkdir -p $(dir $(DEMO_DB))
	@if [ ! -f $(DEMO_DB) ]; then $(BUILD)/bin/bayisiparis-demo-db --out $(DEMO_DB) --products $(DEMO_PRODUCTS); fi

run: demo-db
	$(BUILD)/bin/bayisiparis --demo $(DEMO_USER) --database $(DEMO_DB)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.5 || true; done

clean:
	rm -rf $(BUILD)
