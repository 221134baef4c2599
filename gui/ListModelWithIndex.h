// A list of values with a current index (-1 for none), for selectors: combo boxes and sliders
// over a list. QML reads it; native code fills it and moves the index.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace Gui {

class ListModelWithIndex : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(QStringList list READ list NOTIFY listChanged)
    Q_PROPERTY(QVariantList variantList READ variantList NOTIFY variantListChanged)
public:
    explicit ListModelWithIndex(const QVariantList& list = {});
    template <typename T>
    explicit ListModelWithIndex(const QList<T>& list) : ListModelWithIndex(toVariantList(list)) {}
    ~ListModelWithIndex() override;

    int index() const { return index_; }
    // Values below -1 and values not below the count are ignored; -1 is always accepted.
    void setIndex(int index);
    // The element at the index; invalid when there is none.
    QVariant value() const;
    QStringList list() const;
    QVariantList variantList() const { return list_; }

    // Selects the first element equal to the value, or -1.
    void setValue(const QVariant& value);
    // Replaces the list and selects the index (-1 for an empty list).
    void setList(const QVariantList& list, int index);

signals:
    void indexChanged(int prevIndex);
    void valueChanged();
    void listChanged();
    void variantListChanged();

private:
    template <typename List>
    static QVariantList toVariantList(const List& list) {
        QVariantList result;
        result.reserve(list.size());
        for (const auto& element : list) result.append(QVariant::fromValue(element));
        return result;
    }

    int index_ = -1;
    QVariantList list_;
};

}  // namespace Gui
