#include "welcome.h"

#include "report.h"

TFWellcome::TFWellcome(QWidget *parent) : QWidget(parent)
{
    wg::guarded([this] { FormCreate(); });
}

void TFWellcome::FormCreate() {}
