#include "accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace wg {

namespace {

QHash<QString, QAccessible::Role> &roles()
{
    static QHash<QString, QAccessible::Role> byClass;
    return byClass;
}

// Asked for each class from the object's own up to QObject, before Qt's own
// factory, which would answer at the first Qt class.
QAccessibleInterface *readAsRole(const QString &className, QObject *object)
{
    const auto role = roles().constFind(className);
    if (role == roles().cend() || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), *role);
}

} // namespace

void setAccessibleRole(const char *className, QAccessible::Role role)
{
    if (roles().isEmpty())
        QAccessible::installFactory(readAsRole);
    roles().insert(QString::fromLatin1(className), role);
}

} // namespace wg
