#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qb::test {

// Sets the computer's own time zone (TZ) for the life of the object and puts
// back what was there before, so that a test can show that nothing it runs
// reads the local zone: one far from Lagos gives another day or hour.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray old_;
    bool had_;
};

} // namespace qb::test
