#pragma once

// What a PickerView asks for its columns: how many there are and how many
// rows each has. The picker holds its data source weakly and asks when it
// loads (its first layout or selection, reloadAllComponents) and, for one
// column, at reloadComponent.
namespace kit {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;

    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

}
