// The wake-phrase worker, a program of its own so that the speech library
// and its model live in their own memory and a crash spares the window.
#include "quillbrook_desktop/tessel/hey_worker/hey_worker.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("{\"error\":\"no install folder\"}\n", stdout);
        return 2;
    }
    return qb::runHeyWorker(QString::fromLocal8Bit(argv[1]), stdin, stdout);
}
