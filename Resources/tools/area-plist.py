#!/usr/bin/env python3
"""Writes the region list resource area.plist from the provinces, cities and
districts of a JSON file {province: {city: [district, ...]}}.

The property list keeps the order of the JSON file through row numbers: the
root dictionary maps "0", "1", ... to a dictionary with the one entry
province -> city level; a city level maps "0", "1", ... to a dictionary with
the one entry city -> list of district names. Readers sort the row keys by
their numeric value. The file is written in the XML format.
"""

import json
import plistlib
import sys


def numbered(entries):
    return {str(row): {name: value} for row, (name, value) in enumerate(entries)}


def region_list(provinces):
    return numbered((province, numbered(cities.items())) for province, cities in provinces.items())


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: area-plist.py REGIONS_JSON OUTPUT_PLIST")
    with open(sys.argv[1], encoding="utf-8") as source:
        provinces = json.load(source)
    with open(sys.argv[2], "wb") as output:
        plistlib.dump(region_list(provinces), output, fmt=plistlib.FMT_XML, sort_keys=False)


if __name__ == "__main__":
    main()
