// Filters and sorters of SortFilterModel. A filter decides for one row object whether it passes;
// a switch filter does so with a predicate while it is switched on. A sorter orders two row
// objects with a comparison.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Gui {

// A plain value that QML reads through its gadget properties. They are declared CONSTANT, so the
// texts should be complete before a view gets the object.
class FilterDescription {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
public:
    QString title;
    QString text;
};

// A type of its own, not an alias of FilterDescription, so that each can be declared as a separate
// meta type below.
class SorterDescription {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
public:
    QString title;
    QString text;
};

// Subclasses supply the state and the test, while this base holds the identity and the
// description. Name and key have no setters and stay fixed after construction.
class Filter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Gui::FilterDescription description READ description CONSTANT)
    Q_PROPERTY(bool hasDescription READ hasDescription CONSTANT)
public:
    using Attributes = QList<std::pair<std::string, std::string>>;

    Filter(const QString& name, const QString& key, QObject* parent = nullptr);

    virtual QString type() const = 0;
    virtual bool isEnabled() const = 0;
    // True when the object passes.
    virtual bool filter(QObject* object) const = 0;
    Q_INVOKABLE virtual void reset() = 0;
    // Name and value pairs (UTF-8) that describe the filter's state.
    virtual Attributes attributes() const = 0;

    QString name() const { return name_; }
    // Has no value when the constructor was given an empty key, so check before dereferencing.
    std::optional<QString> key() const { return key_; }
    bool hasDescription() const { return description_.has_value(); }
    // Gives empty texts when no description is set; hasDescription() tells that case from a
    // description whose texts are empty.
    FilterDescription description() const { return description_.value_or(FilterDescription{}); }
    // Emits no signal, and the property is CONSTANT, so a view that has already read the
    // description may keep the old texts.
    void setDescription(const QString& title, const QString& text) { description_ = FilterDescription{title, text}; }

signals:
    // To be emitted after the new state is stored, as SwitchFilter::setEnabled() does, because a
    // directly connected receiver may read the state at once.
    void filterChanged();

private:
    std::optional<QString> key_;
    QString name_;
    std::optional<FilterDescription> description_;
};

class SwitchFilter : public Filter {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY filterChanged)
public:
    using Predicate = std::function<bool(QObject*)>;
    static const QString Type;

    SwitchFilter(const QString& name, Predicate predicate, const QString& key = QString(), QObject* parent = nullptr);

    QString type() const override { return Type; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled);
    // Runs the predicate whether or not the switch is on, so the caller has to consult isEnabled()
    // first. The predicate must not be empty, since calling an empty std::function throws
    // std::bad_function_call.
    bool filter(QObject* object) const override { return predicate_(object); }
    void reset() override;
    Attributes attributes() const override;

private:
    bool enabled_ = false;
    Predicate predicate_;
};

class Sorter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Gui::SorterDescription description READ description CONSTANT)
    Q_PROPERTY(bool hasDescription READ hasDescription CONSTANT)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY sorterChanged)
public:
    // True when the first object comes before the second.
    using Comparison = std::function<bool(QObject*, QObject*)>;

    Sorter(const QString& name, Comparison comparison, std::optional<int> key = std::nullopt, QObject* parent = nullptr);

    QString name() const { return name_; }
    std::optional<int> key() const { return key_; }
    // The comparison must not be empty. To serve a sort it must also give false both ways round
    // for objects that rank equal.
    bool lessThen(QObject* left, QObject* right) const { return comparison_(left, right); }
    bool hasDescription() const { return description_.has_value(); }
    SorterDescription description() const { return description_.value_or(SorterDescription{}); }
    void setDescription(const QString& title, const QString& text) { description_ = SorterDescription{title, text}; }
    // A flag for views; it plays no part in sorting.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void sorterChanged();

private:
    QString name_;
    Comparison comparison_;
    std::optional<SorterDescription> description_;
    // Optional, so that 0 remains a usable key distinct from having none.
    std::optional<int> key_;
    bool enabled_ = false;
};

}  // namespace Gui

// Stands outside the namespace because the macro specialises a Qt template at global scope, hence
// the full type name.
Q_DECLARE_METATYPE(Gui::FilterDescription)
Q_DECLARE_METATYPE(Gui::SorterDescription)
