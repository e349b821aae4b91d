#pragma once
// Qt's own texts (the buttons of message and input boxes, the line edit's menu) in the user's
// language.
class QCoreApplication;

// Installs Qt's translation for the default locale from Qt's translations folder; false when
// there is none for that locale (the texts stay English).
bool installQtTranslations(QCoreApplication& app);
