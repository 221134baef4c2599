/*
 * Settles which segment this installation belongs to and answers whether a named experiment covers
 * it. The constructor copies the statically declared experiments, then either takes the given
 * segment or migrates the settings and reads or draws one. The static calls work on the single
 * instance and its copy, and fall back to 0, false or no action while there is none.
 */
#include "feedback/ABTesting.h"

#include "feedback/Analytics.h"

#include <QCoreApplication>
#include <QSettings>

#include <random>

namespace Feedback {


QHash<QString, QList<int>>& ABExperimentRegistrator::staticExperiments() {
    // Built on first use, so a declaration made during static initialisation finds the table
    // whichever source file is initialised first.
    static QHash<QString, QList<int>> experiments;
    return experiments;
}

ABTesting::ABTesting(const boost::optional<unsigned int>& segment)
    : experiments_(ABExperimentRegistrator::staticExperiments()) {
    if (segment) {
        segment_ = *segment;
        return;
    }
    migrate_1_2();
    segment_ = generateSegment();
    if (Analytics::instance())
        Analytics::scheduleUserProperties({{QStringLiteral("segment"), segment_}});
}

void ABTesting::migrate_1_2() {
    QSettings own;
    own.remove(QStringLiteral("AB Tesing/Version"));
    own.remove(QStringLiteral("AB Tesing/id"));
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("Applications"));
    if (settings.value(QStringLiteral("AB Testing/Version"), -1).toInt() <= 1) {
        // Stores an id before the version is marked 2. The constructor's own call then finds that
        // id, so a first start that draws 7 here also uses 7.
        generateSegment();
        settings.setValue(QStringLiteral("AB Testing/Version"), 2);
    }
}

unsigned int ABTesting::generateSegment() {
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("Applications"));
    if (settings.contains(QStringLiteral("AB Testing/id")))
        return settings.value(QStringLiteral("AB Testing/id")).toUInt();
    std::random_device device;
    std::mt19937 engine(device());
    const unsigned int segment = std::uniform_int_distribution<unsigned int>(0, 9)(engine);
    settings.setValue(QStringLiteral("AB Testing/id"), segment);
    return segment;
}

unsigned int ABTesting::segment() {
    ABTesting* self = instance();
    return self ? self->segment_ : 0;
}

bool ABTesting::addExperiment(const QString& name, const QList<int>& segments) {
    ABTesting* self = instance();
    if (!self)
        return false;
    // The cast turns -1 into 4294967295, so one comparison rejects both ends. The whole list is
    // checked before the insert, which replaces an earlier list of the same name.
    for (int segment : segments)
        if (static_cast<unsigned int>(segment) > 9)
            return false;
    self->experiments_.insert(name, segments);
    return true;
}

void ABTesting::removeExperiment(const QString& name) {
    if (ABTesting* self = instance())
        self->experiments_.remove(name);
}

bool ABTesting::isInExperiment(const QString& name) {
    ABTesting* self = instance();
    if (!self || !self->experiments_.contains(name))
        return false;
    return self->experiments_.value(name).contains(static_cast<int>(self->segment_));
}

bool ABTesting::isInExperiment(ABExperiment* experiment) { return experiment && isInExperiment(experiment->name()); }

bool ABTesting::isExperimentExist(const QString& name) {
    ABTesting* self = instance();
    return self && self->experiments_.contains(name);
}

}  // namespace Feedback
