#pragma once

// The station's acknowledgement lists (revoked requests, new patients,
// sixth-day antimicrobial orders): the grid in a frame, an optional colour
// legend, a note, and the list's one action beside Refresh and Close. The
// action runs behind the nurse's validation and reads the list again.

#include "station/StationNoticeList.h"

class QGroupBox;

class AcknowledgementList : public StationNoticeList
{
    Q_OBJECT

public:
    /// What differs between the lists' windows.
    struct Look
    {
        QString frame;        ///< the frame's caption
        QString note;         ///< the note's text as designed
        QString action;       ///< the action button's caption
        QString legend;       ///< the coloured rows' legend; "" for none
        QColor legendColour;
        int gridWidth = 9500; ///< twips
    };

    QGroupBox *fraList = nullptr;
    QLabel *lblNote = nullptr;
    /// The legend's label, in the colour of the rows it names; none when the
    /// list paints no rows.
    QLabel *Label3 = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdAcknowledge = nullptr;

    /// Reads the list again.
    virtual void cmdRefresh_Click() { LoadList(); }
    virtual void cmdAcknowledge_Click() = 0;

protected:
    AcknowledgementList(const QString &formName, const QString &caption, const QString &gridName, const Look &look,
                        QWidget *parent);

    const QColor &legendColour() const { return m_legendColour; }

private:
    QColor m_legendColour;
};
