/*
 * Lays two labels over each other in one grid cell so that the lower one looks like a shadow.
 */
#include "lookups/SearchTitle.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace lookups {

QWidget *titleWithShadow(QWidget *form, QLabel *title, QLabel *shadow)
{
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    shadow->setFont(font);
    shadow->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    shadow->setContentsMargins(2, 2, 0, 0);
    auto *box = new QWidget(form);
    auto *stack = new QGridLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(shadow, 0, 0);
    // Added after the shadow to the same cell, so the title is drawn on top.
    stack->addWidget(title, 0, 0);
    return box;
}

} // namespace lookups
