#pragma once
#include <QIcon>
#include <QString>

// The shared image list: every image index of actions and buttons maps to one icon of the installed
// freedesktop theme (Adwaita's full-colour images), or to a drawn badge when the theme is missing.
QIcon nIcone(int imageIndex);
// Icons of the framework's own controls by role ("primeiro", "anterior", "gravar", "periodo", ...).
QIcon nIconeFuncao(const QString& funcao);
// Theme name behind an image index ("" when the index is not in the table).
QString nIconeNomeTema(int imageIndex);
// True when the icons come from the installed theme rather than drawn badges.
bool nIconesDoTema();
