// Names the check must refuse, beside names it must let through.
namespace velmora {

class Offending {
  public:
    void RecomputeEverything();  // a class's own operation in upper camel case: refused
    void SetCellText();          // an operation the design names: allowed
    void OnSomethingClicked();   // the handler of a control: allowed
    int rowCount() const;        // a property: allowed
};

void computeThings();  // a free function in lower camel case: refused

}  // namespace velmora
