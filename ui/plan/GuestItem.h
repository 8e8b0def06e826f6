// One seated guest at a table of the plan: a name row under the table, selectable,
// dragged to another table or back to the pool.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QStaticText>
#include <QString>

#include <string>

namespace corv {

class GuestItem : public QGraphicsItem {
public:
    static constexpr qreal kWidth = 140;
    static constexpr qreal kHeight = 16;

    explicit GuestItem(QGraphicsItem *parent = nullptr);

    // name: the guest's name field (Windows-1252); meal: the meal field, blank for none.
    void setGuest(const std::string &nameField, const std::string &mealField, const QColor &mealColour);
    void setMealColour(const QColor &colour);
    const std::string &nameField() const { return nameField_; }
    const QString &name() const { return name_; }
    const QString &meal() const { return meal_; }
    // "Ann Lee, Fish"; "Ann Lee" without a meal.
    QString spokenName() const;
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }
    // The guest's party, by number from 1 (0: none): the party's guests share a mark.
    void setPartyMark(int party);
    int partyMark() const { return party_; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    std::string nameField_;
    QString name_;
    QStaticText shown_; // the name laid out once, drawn at any zoom
    QString meal_;
    QColor mealColour_;
    bool current_ = false;
    bool dragging_ = false;
    int party_ = 0;
};

} // namespace corv
