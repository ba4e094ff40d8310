// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/lembretes.h"

#include <QWidget>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class caixadata;
class caixadescricao;

// The reminder editor. One window adds and edits; its caption alone tells which ("Add reminder" adds).
class frmlembretesys : public QWidget {
    Q_OBJECT

public:
    explicit frmlembretesys(QWidget* parent = nullptr);

    // The caption that means add mode.
    static QString legendaadicionar();
    static QString legendaeditar();

    QCalendarWidget* calendario() const { return m_calendario; }
    caixadata* txtdata() const { return m_txtdata; }
    QLineEdit* txttitulo() const { return m_txttitulo; }
    caixadescricao* txtdesc() const { return m_txtdesc; }
    QPushButton* cmdacao() const { return m_cmdacao; }
    QPushButton* cmdcancelar() const { return m_cmdcancelar; }

    // Fills the boxes with a stored reminder for editing (its date in stored form). A save then writes only the
    // fields the user changed, and only over the reminder as gravado found it.
    void preencher(const lembrete& textos, const lembretegravado& gravado);

private:
    void montarcontroles();
    void Form_Load();
    void calendario_DateClick();
    void cmdacao_Click();
    void adicionar();
    void editar();
    // The row the boxes describe, its date already in stored form.
    lembrete dadosdigitados() const;
    void falha(const QString& titulo, const QString& descricao);

    QCalendarWidget* m_calendario = nullptr;
    caixadata* m_txtdata = nullptr;
    QLineEdit* m_txttitulo = nullptr;
    caixadescricao* m_txtdesc = nullptr;
    QPushButton* m_cmdacao = nullptr;
    QPushButton* m_cmdcancelar = nullptr;

    // The reminder under edit as the boxes received it.
    lembretegravado m_gravado;
    QString m_datamostrada;
    QString m_titulomostrado;
};
