#pragma once

// A demo that keeps what it is told in a data folder of its own, on free
// ports, and is started again on that folder as a restart of the program
// would start it.
#include "quillbrook/core/json.h"
#include "testkit/demo/demo_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

struct KeptDemo {
    KeptDemo() {
        options.dataDir = data.path();
        demo = std::make_unique<DemoService>(options);
        demo->start();
    }

    // Stops the demo and starts it again on the same folder (on new free
    // ports); with `daysLater`, as if the folder had been started first
    // that many days before.
    void restart(int daysLater = 0) {
        demo.reset();
        if (daysLater) firstStartedEarlier(daysLater);
        DemoOptions again = options;
        again.servicePort = again.examServerPort = again.discoveryPort = 0;
        demo = std::make_unique<DemoService>(again);
        demo->start();
    }

    QTemporaryDir data;
    DemoOptions options = DemoOptions::onFreePorts();
    std::unique_ptr<DemoService> demo;

private:
    void firstStartedEarlier(int days) {
        QFile file(QDir(data.path()).filePath(DemoService::stateFileName()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json state = parseJson(file.readAll());
        file.close();
        const QDateTime anchored = QDateTime::fromString(state.at("anchored_at").get<QString>(), Qt::ISODateWithMs);
        ASSERT_TRUE(anchored.isValid());
        state["anchored_at"] = isoUtc(anchored.addDays(-days));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dumpJson(state));
    }
};

} // namespace qb::test
