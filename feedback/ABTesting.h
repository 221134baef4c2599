// A fixed A/B segment 0..9 per installation, drawn once and shared by the organisation's
// applications through the organisation-wide settings, and named experiments over segments.
#pragma once

#include "base/SafeSingleton.h"

#include <QHash>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

namespace Feedback {

class ABExperiment : public QObject {
    Q_OBJECT
public:
    virtual QString name() const = 0;
};

struct ABExperimentRegistrator {
    // Experiments declared while the program starts; every new ABTesting starts from a copy.
    static QHash<QString, QList<int>>& staticExperiments();
};

class ABTesting : public Base::SafeSingletonWithArgs<ABTesting> {
public:
    // With a segment nothing is read, written or reported; without one the stored segment is
    // used (drawn and stored when missing) and reported to statistics as "segment".
    explicit ABTesting(const boost::optional<unsigned int>& segment = {});

    // The segment; 0 before the instance exists.
    static unsigned int segment();
    // False, changing nothing, when a segment is greater than 9 (negative ones included).
    static bool addExperiment(const QString& name, const QList<int>& segments);
    static void removeExperiment(const QString& name);
    static bool isInExperiment(const QString& name);
    static bool isInExperiment(ABExperiment* experiment);
    static bool isExperimentExist(const QString& name);

private:
    static unsigned int generateSegment();
    static void migrate_1_2();

    unsigned int segment_ = 0;
    QHash<QString, QList<int>> experiments_;
};

}  // namespace Feedback
