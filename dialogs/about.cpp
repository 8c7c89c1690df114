#include "about.h"

#include "report.h"

TFAbout::TFAbout(QWidget *parent) : QDialog(parent)
{
    wg::guarded([this] { FormCreate(); });
}

void TFAbout::FormCreate() {}
