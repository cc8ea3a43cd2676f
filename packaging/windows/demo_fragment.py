#!/usr/bin/env python3
"""Writes the installer's fragment for the demo working directory: every file and folder under
the given folder, in the directory DEMOFOLDER, as the component group Demo.

    demo_fragment.py <demo folder> <its path for wixl> > demo.wxs

Each file is a component of its own, in a directory of its folder (wixl-heat's fragments put a
folder's files in a directory named "." beside it, which made Wine's uninstall leave the folders
that hold only folders). Identifiers and component codes follow from the paths, so that each
release's components are the ones of the release before.
"""
import hashlib
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Any fixed value: the namespace of the components' codes.
COMPONENT_NAMESPACE = uuid.UUID("0b9e4e4e-6a43-4f55-9a70-3f1f4f3c8d27")


def identifier(kind, relative):
    return kind + hashlib.sha1(relative.encode("utf-8")).hexdigest()[:24].upper()


def component_code(relative):
    return "{%s}" % str(uuid.uuid5(COMPONENT_NAMESPACE, relative)).upper()


def main():
    root, source = sys.argv[1], sys.argv[2]
    components = []
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
           '  <Fragment>']

    def folder(path, relative, depth):
        pad = "  " * depth
        for name in sorted(os.listdir(path)):
            child = os.path.join(path, name)
            child_relative = f"{relative}/{name}" if relative else name
            name.encode("cp1252")  # the installer's code page, or the name would be lost
            if os.path.isdir(child):
                out.append(f'{pad}<Directory Id="{identifier("dir", child_relative)}" Name={quoteattr(name)}>')
                folder(child, child_relative, depth + 1)
                out.append(f'{pad}</Directory>')
            else:
                component = identifier("cmp", child_relative)
                components.append(component)
                out.append(f'{pad}<Component Id="{component}" Guid="{component_code(child_relative)}" Win64="yes">')
                out.append(f'{pad}  <File Id="{identifier("fil", child_relative)}" Name={quoteattr(name)} '
                           f'KeyPath="yes" Source={quoteattr(source + "/" + child_relative)}/>')
                out.append(f'{pad}</Component>')

    out.append('    <DirectoryRef Id="DEMOFOLDER">')
    folder(root, "", 3)
    out.append('    </DirectoryRef>')
    out.append('    <ComponentGroup Id="Demo">')
    out.extend(f'      <ComponentRef Id="{component}"/>' for component in components)
    out.append('    </ComponentGroup>')
    out.append('  </Fragment>')
    out.append('</Wix>')
    print("\n".join(out))


if __name__ == "__main__":
    main()
