// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class sincronizador;

// Sets up the calendar account as quopla sync setup does: the server's address, the user name, the calendar when
// the server has several, and the password, which goes to the desktop's secret store. Modeless; the setup runs
// without holding the window, and says how it went in the window itself.
class frmsincronia : public QDialog {
    Q_OBJECT

public:
    explicit frmsincronia(sincronizador* sinc, QWidget* parent = nullptr);

signals:
    void configurado();

private:
    void configurar();

    sincronizador* m_sinc;
    QLineEdit* m_endereco;
    QLineEdit* m_usuario;
    QLineEdit* m_calendario;
    QLineEdit* m_senha;
    QPushButton* m_configurar;
    QLabel* m_resultado;
    QMetaObject::Connection m_ligacao;
};
