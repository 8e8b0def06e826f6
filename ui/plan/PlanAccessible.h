// What a screen reader sees of the table plan: the canvas with a child per table
// ("Table 4, Top Table, 8 of 10 seats"), each with a child per seated guest
// ("Ann Lee, Fish"), each with its place on screen and its selected state. Qt
// gives graphics items no accessible side of their own.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace corv {

class GuestItem;
class PlanView;
class TableItem;

class PlanAccessible : public QAccessibleWidget {
public:
    explicit PlanAccessible(PlanView *view);
    ~PlanAccessible() override;

    // Makes Qt ask this class for every PlanView; calling it again does nothing.
    static void install();
    // Tells an assistive technology where the keyboard's place went.
    static void announceCurrent(PlanView *view);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // The interface of a table, made once and kept while the view lives.
    QAccessibleInterface *tableInterface(int number) const;

private:
    PlanView *view() const;
    mutable QHash<int, QAccessible::Id> tables_;
};

class TableAccessible : public QAccessibleInterface {
public:
    TableAccessible(PlanView *view, int number);
    ~TableAccessible() override;

    int number() const { return number_; }
    TableItem *item() const;
    QAccessibleInterface *guestInterface(int index) const;

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;

private:
    QPointer<PlanView> view_;
    int number_;
    mutable QHash<int, QAccessible::Id> guests_;
};

class GuestAccessible : public QAccessibleInterface {
public:
    GuestAccessible(PlanView *view, int table, int index);

    GuestItem *item() const;
    int index() const { return index_; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<PlanView> view_;
    int table_;
    int index_;
};

} // namespace corv
