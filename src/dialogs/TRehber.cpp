/*
 * Builds and shows the lookup windows. Configure copies one kind's definition from rehberTanim
 * onto a TBaseRehberForm: caption, source, return column, filter boxes, sort, focus and width.
 * RehberCreate creates the form, adds restriction lines, configures it, runs it modally and
 * returns its ReturnValue.
 */
#include "dialogs/TRehber.h"

#include "dialogs/TBaseRehberForm.h"
#include "widgets/ModalDialogs.h"

#include <memory>

TRehber::TRehber(Db &db, QWidget *parent) : m_db(db), m_parent(parent)
{}

void TRehber::Configure(TBaseRehberForm &form, TRehberListType kind)
{
    const RehberTanim &t = rehberTanim(kind);
    form.setWindowTitle(t.caption);
    form.TableName = t.tableName;
    form.ReturnField = t.returnField;
    for (const RehberAlan &a : t.fields)
        form.TextEditCreate(a.field, a.caption, a.width, a.gorunum);
    form.SortField = t.sortField;
    form.FocusControlName = t.focusControlName;
    // A width of zero or less keeps the form's current width, and the height is always kept.
    if (t.width > 0)
        form.resize(t.width, form.height());
}

QString TRehber::RehberCreate(TRehberListType xRehber, const RehberKisit &sListKisit)
{
    auto form = std::make_unique<TBaseRehberForm>(m_db, m_parent);
    // The restriction lines are added before Configure, and an empty restriction adds nothing.
    if (!sListKisit.isEmpty())
        form->addKisit(sListKisit);
    Configure(*form, xRehber);
    runModal(*form);
    return form->ReturnValue();
}
