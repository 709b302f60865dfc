// Building the 1 000 000-product demo database of the embedded server.

#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

// One timed generation; overwrite is set so the file in the fresh temporary directory is replaced
// if it already exists.
static void BM_DemoDatabase1M(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo-1m.db"));
    for (auto _ : state) {
        DemoOptions options;
        options.products = 1000000;
        options.today = QDate(2025, 1, 15);
        options.overwrite = true;
        const DemoData::Summary s = DemoData::generate(file, options);
        state.counters["products"] = double(s.products);
        // File size in MiB, from the generator's summary.
        state.counters["file_MB"] = double(s.fileSize) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_DemoDatabase1M)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, false);
}
