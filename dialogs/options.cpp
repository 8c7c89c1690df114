#include "options.h"

#include "report.h"

TFOptions::TFOptions(QWidget *parent) : QDialog(parent)
{
    wg::guarded([this] { FormCreate(); });
}

void TFOptions::FormCreate() {}
