#pragma once

#include <string>

// What a PickerView asks of and tells the object that fills it: the title of
// each row, asked when a column is loaded, and the row the user settled on
// in a column. The picker holds its delegate weakly. A selection made from
// code (PickerView::selectRow) is not reported.
namespace kit {

class PickerView;

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;

    virtual std::string pickerViewTitleForRowForComponent(PickerView& /*pickerView*/, int /*row*/,
                                                          int /*component*/)
    {
        return {};
    }
    virtual void pickerViewDidSelectRowInComponent(PickerView& /*pickerView*/, int /*row*/, int /*component*/) {}
};

}
