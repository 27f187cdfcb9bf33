#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QListView>
#include <QStringList>

#include <memory>

// The data an entry of the card list carries: its identifier and the texts of its card.
struct TItemData
{
    QString ID;
    int Position = 0;        // the caller's ordering number
    QString Title;           // first line, in the control's font
    QString Header;          // second line, in FontHeader; omitted when empty
    QStringList Lines;       // data lines, in FontLines
    bool Activ = true;       // false draws the texts grey
    QImage Symbol;           // drawn before the texts; its top-left pixel's colour is transparent
    QColor Color{Qt::white}; // colour of the colour bar
    int Typ = 0;             // the caller's type code
};

// Drawing colours of the card list.
struct TBarColors
{
    QColor BarColor1{255, 255, 255};
    QColor BarColor2{255, 255, 255};
    QColor BarSelected1{235, 235, 235};
    QColor BarSelected2{221, 221, 221};
    QColor BarFocused1{213, 232, 253};
    QColor BarFocused2{186, 216, 252};
    QColor LineColor{123, 139, 145};
    QColor LineFocused{79, 91, 96};
    QColor ModsColor1{236, 245, 252};
    QColor ModsColor2{236, 245, 252};

    bool operator==(const TBarColors &other) const = default;
};

class TTavoDataLinesModel;

// List box whose entries are drawn as small cards: title, header line, data lines, an optional
// colour bar and symbol, on a vertical gradient with a separator line below each card. Entries are
// looked up by the identifier of their TItemData. Accessibility: each card's title is its name, the
// header and data lines (one per line) its description.
class TTavoDataLinesListBox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(bool DrawMods READ drawMods WRITE setDrawMods)
    Q_PROPERTY(bool ShowLines READ showLines WRITE setShowLines)
    Q_PROPERTY(bool ShowColors READ showColors WRITE setShowColors)
    Q_PROPERTY(QFont FontHeader READ fontHeader WRITE setFontHeader)
    Q_PROPERTY(QFont FontLines READ fontLines WRITE setFontLines)
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TTavoDataLinesListBox(QWidget *parent = nullptr);
    ~TTavoDataLinesListBox() override;

    // --- Entries with data ---
    // Appends an entry whose list text is aTitle; its height is fixed now from the current fonts.
    void AddItemData(const QString &aID, int aPosition, const QString &aTitle, const QString &aHeader,
                     const QStringList &aLines, bool aActiv = true, const QImage &aSymbol = QImage(),
                     const QColor &aColor = QColor(Qt::white), int aTyp = 0);
    // Appends many entries at once, as AddItemData does one by one; the view lays out once.
    void AddItemsData(const QList<TItemData> &items);
    // The selected entry's values. No selection: false, outputs untouched. Selected entry without
    // data: ID, title, header and lines cleared, aActiv true, false.
    bool GetItemData(QString &aID, int &aPosition, QString &aTitle, QString &aHeader, QStringList &aLines,
                     bool &aActiv) const;
    QString GetItemDataID() const;
    QString GetItemDataTitle() const;
    QString GetItemDataHeader() const;
    // Data lines, each followed by CR LF.
    QString GetItemDataLines() const;
    int GetItemPosition() const;
    int GetItemDataTyp() const;
    // Grey 127, 127, 127 without selection or data.
    QColor GetItemDataColor() const;
    QString GetItemDataIDFromIndex(int AIndex) const;
    int GetItemPositionFromIndex(int AIndex) const;
    // Selects the first entry with that ID and emits itemClicked(); false (nothing changes) when none.
    bool SetItemIndexFromID(const QString &aID);
    // Updates the texts of the first entry with that ID; list text and height stay.
    bool UpdateItemDataStrings(const QString &aID, int aPosition, const QString &aTitle, const QString &aHeader,
                               const QStringList &aLines, bool aActiv);
    bool UpdateItemDataSymbol(const QString &aID, const QImage &aSymbol);
    void DeleteItemData(int aIndex);
    bool DeleteItemDataFromID(const QString &aID);
    void ClearItemsData();
    void SetDefaultColors();

    // --- Plain list box operations ---
    // Appends an entry without data (drawn with its text as title).
    void addItem(const QString &text);
    int count() const;
    // The selected entry, or -1.
    int itemIndex() const;
    // Selects an entry without emitting itemClicked(); -1 clears the selection.
    void setItemIndex(int index);
    QString itemText(int index) const;
    // The entry's data, or nullptr (no such entry, or an entry without data).
    const TItemData *itemData(int index) const;
    int itemHeightAt(int index) const;

    // --- Look ---
    bool drawMods() const { return m_drawMods; }
    void setDrawMods(bool on);
    bool showLines() const { return m_showLines; }
    void setShowLines(bool on);
    bool showColors() const { return m_showColors; }
    void setShowColors(bool on);
    QFont fontHeader() const { return m_fontHeader; }
    void setFontHeader(const QFont &font);
    QColor fontHeaderColor() const { return m_fontHeaderColor; }
    void setFontHeaderColor(const QColor &color);
    QFont fontLines() const { return m_fontLines; }
    void setFontLines(const QFont &font);
    QColor fontLinesColor() const { return m_fontLinesColor; }
    void setFontLinesColor(const QColor &color);
    // Colour of the title font (the control's own font).
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    // Height basis of entries without data.
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height) { m_itemHeight = height; }
    const TBarColors &barColors() const { return m_barColors; }
    void setBarColors(const TBarColors &colors);
    // True while the list box has the input focus.
    bool focusFlag() const { return m_focused; }

signals:
    // Selection by mouse click or keyboard, and SetItemIndexFromID.
    void itemClicked();
    void itemDoubleClicked();
    void enterPressed();
    void deletePressed();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TTavoDataLinesDelegate;

    int heightFor(const TItemData *data) const;
    int firstIndexOfID(const QString &aID) const;
    const TItemData *selectedData(bool *hasSelection = nullptr) const;

    TTavoDataLinesModel *m_model = nullptr;
    TBarColors m_barColors;
    QFont m_fontHeader;
    QFont m_fontLines;
    QColor m_fontHeaderColor{Qt::black};
    QColor m_fontLinesColor{Qt::black};
    QColor m_titleColor{30, 57, 91};
    int m_itemHeight = 75;
    bool m_drawMods = true;
    bool m_showLines = true;
    bool m_showColors = false;
    bool m_focused = false;
};
