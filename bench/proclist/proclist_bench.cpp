// Times refills of the configuration dialog's process list: FillProcessList
// on an offscreen check-list box, with the platform's registry calls, the
// way the Refresh command runs it. The performance-data query (the /proc
// walk of the backend) is timed on its own through a wrapped registry call.
//
//   proclist_bench [iterations]
//
// Prints one line per refill: "refill_s=T query_s=Q queries=C items=N", C
// being the performance-data queries of the refill (retries included).
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "dlg_config/check_list_box.h"
#include "dlg_config/process_list.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 20;

    Clock::duration queryTime{};
    int queries = 0;
    RegistryCalls calls;
    calls.query = [&](platform::RegKey key, const std::u16string& name, uint8_t* data, uint32_t* size) {
        const auto start = Clock::now();
        const uint32_t status = platform::QueryRegistryValue(key, name, data, size);
        if (key == platform::HKeyPerformanceData) {
            queryTime += Clock::now() - start;
            ++queries;
        }
        return status;
    };

    TCheckListBox list;
    list.resize(400, 300);
    FillProcessList(&list, calls);  // warm-up: first touch of /proc and of the item cache
    if (list.Count() == 0) {
        std::fprintf(stderr, "proclist_bench: the refill listed no process\n");
        return 1;
    }
    for (int i = 0; i < iterations; ++i) {
        queryTime = {};
        queries = 0;
        const auto start = Clock::now();
        FillProcessList(&list, calls);
        const auto elapsed = Clock::now() - start;
        std::printf("refill_s=%.6f query_s=%.6f queries=%d items=%d\n", Seconds(elapsed), Seconds(queryTime),
                    queries, list.Count());
    }
    return 0;
}
